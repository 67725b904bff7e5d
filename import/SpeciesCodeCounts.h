#pragma once
// What a species-code file gives, as the code import asks before it replaces
// every code of a kind.

// How many codes of each kind a file itself gives species of the program;
// -1 where its reader cannot tell them from the codes it starts with.
struct SpeciesCodeCounts
{
    int mnemonic = -1;
    int numeric = -1;
};
