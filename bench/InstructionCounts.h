#pragma once
// Instruction counts of the timed parts alone, one benchmark at a time: the
// timed part is a function whose name starts with Timed, and after it the
// benchmark asks for a dump of the counts so far, named after it. Run as
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*Timed*'
//     <benchmark> --benchmark_min_time=0.000001
// for one repetition of each; outside valgrind the dump does nothing.

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define DUMP_INSTRUCTION_COUNTS(name) CALLGRIND_DUMP_STATS_AT(name)
#else
#define DUMP_INSTRUCTION_COUNTS(name) ((void)(name))
#endif
