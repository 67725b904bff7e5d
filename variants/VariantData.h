#pragma once
// The built-in tables of the growth-simulator catalogue, compiled in from data/*.tsv.
//
// variants.tsv         code, name, origin: the regional variants in table order.
// variant_species.tsv  variant, number, alpha, qob, symbol, common, scientific, origin:
//                      each variant's species in one block, numbers ascending.
// crosswalk.tsv        symbol, one alpha-code column per variant (headed by the
//                      variant's code), origin: the PLANTS crosswalk.
//
// origin: "given" rows are fixed values of the simulator; "derived" rows take their
// number, symbol and alpha code from the crown-competition symbol lists and the
// species code sets (names and QOB code supplied); "supplied" rows are our own data.

#include <QByteArrayView>
#include <QLatin1StringView>

namespace variants_data {

// Bytes of data/<fileBaseName>.tsv; empty when there is no such table.
QByteArrayView EmbeddedTable(QLatin1StringView fileBaseName);

}  // namespace variants_data
