#pragma once

// The C library's heap adjusts itself as a program frees large blocks: the
// size from which blocks are mapped on their own, and how much free memory
// at the heap's top it keeps, rise with the largest block freed (to at most
// 32 MB and 64 MB). Until they have risen, a reader whose records are freed
// in large runs hands its pages back after each import and takes them again
// on the next, one page fault each. This starts the heap where it would end.
void SetProgramHeapSettings();
