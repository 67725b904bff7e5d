#pragma once
// A fresh import data object (built-in species with the program's own codes)
// and compact texts of what a reader put into it.

#include "model/DataStructs.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <QStringList>

class ImportTest : public ::testing::Test
{
protected:
    void TearDown() override { CTAVRO3DataStructs::Delete(data); }

    static QString Fixture(const QString& format, const QString& name)
    {
        return TestDataPath(QStringLiteral("import/") + format + u'/' + name);
    }

    // "plot name: SYMBOL s/m/l [d1 d2]; SYMBOL s/m/l" per plot, plots joined by " | ".
    static QString Describe(const TAVRO3_StandStruct* stand)
    {
        QStringList plots;
        for (const auto& p : stand->plots) {
            QStringList rows;
            for (const auto& o : p->observations) {
                QString row = (o->species ? o->species->symbol : QStringLiteral("?")) + u' ' +
                              QString::number(o->smSeed) + u'/' + QString::number(o->mdSeed) +
                              u'/' + QString::number(o->lgSeed);
                if (!o->dbhList.empty()) {
                    QStringList d;
                    for (double v : o->dbhList)
                        d.append(QString::number(v));
                    row += QStringLiteral(" [") + d.join(u' ') + u']';
                }
                rows.append(row);
            }
            plots.append(p->name + QStringLiteral(": ") + rows.join(QStringLiteral("; ")));
        }
        return plots.join(QStringLiteral(" | "));
    }

    CTAVRO3DataStructs* data = CTAVRO3DataStructs::Create();
};
