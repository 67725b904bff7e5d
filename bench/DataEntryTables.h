#pragma once
// The tables of a filled data-entry database of the multiple-stand form, as
// the program writes them, and its SETTINGS row.

#include <QStringList>

inline QStringList DataEntryTables()
{
    return {
        "CREATE TABLE [Stand] ([STAND]INTEGER , [Stand name]TEXT(255) , [Description]TEXT(255) , "
        "[Plot size (acres)]DOUBLE , [Plot count]INTEGER )",
        "CREATE TABLE [Plots] ([STAND]INTEGER , [PLOT]INTEGER , [Species]TEXT(255) , [Small seedling]INTEGER , "
        "[Medium seedling]INTEGER , [Large seedling]INTEGER , [Sprout DBHs]TEXT(255) )",
        "CREATE TABLE [SPECIES] ([Symbol]TEXT(255) , [Name]TEXT(255) , [Scientific]TEXT(255) , "
        "[Mnemonic]TEXT(255) , [Numeric]INTEGER )",
        "CREATE TABLE [SETTINGS] ([Version]TEXT(255) , [Created by]TEXT(255) , [Creation date]TEXT(255) , "
        "[Single stand]YESNO , [Plot size units]TEXT(255) )",
        "INSERT INTO [SETTINGS] VALUES ('1.1.0', 'bench', '03/05/2024', 0, 'acres')",
    };
}
