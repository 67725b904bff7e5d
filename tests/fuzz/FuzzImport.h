#pragma once
// What the import fuzz targets share: one import data object reused by every
// run (each run removes what it added), and the input as bytes.

#include "model/DataStructs.h"

#include <QByteArrayView>

#include <cstdint>
#include <memory>

inline CTAVRO3DataStructs* FuzzData()
{
    struct Deleter
    {
        void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
    };
    static std::unique_ptr<CTAVRO3DataStructs, Deleter> data(CTAVRO3DataStructs::Create());
    return data.get();
}

inline QByteArrayView FuzzBytes(const uint8_t* bytes, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char*>(bytes), qsizetype(size));
}
