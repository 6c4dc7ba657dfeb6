// Limits of the evaluator. Integer arithmetic has no limit of its own and GMP
// aborts the whole process when it runs out of memory, so every size below is
// checked before GMP is asked to do the work.
#pragma once

#include <cstddef>
#include <cstdint>

namespace calc {

// Bits of an integer value (a literal or any intermediate or final result).
// The largest admitted power, 3**630929 (999,999 bits), takes 1.9 ms in GMP
// (BM_GMP_Puissance), its 301,030 decimal digits 12 to 16 ms in mpz_get_str
// (BM_GMP_GetStr, three runs), and the display lays them out and shows their
// end in 77 ms, as a plain Tk entry does when it is made to show the end
// (79 ms; 39 ms showing the start): the press of "=" to the display drawn
// takes 94 ms (bench_clavier), within the 100 ms that keeps the window
// responsive. Medians measured on 2026-12-17 between 08:34 and 08:40 UTC,
// RelWithDebInfo build, idle shared 2-core machine (load average under 1,
// runs of one benchmark differing by up to a third); README's "Mesures" has
// the commands. Text and drawing grow at least linearly with the digits, so
// a bound of a million digits would cost more than three times as much.
inline constexpr std::size_t MAX_BITS_ENTIER = 1'000'000;

// Digits in one literal: as many as the largest admitted integer has
// (2**1000000 - 1 has 301,030), so that every result shown can be read back.
inline constexpr std::size_t MAX_CHIFFRES_LITTERAL = 301'030;

// Bytes of the whole text. Room for the largest integer result with an
// expression around it; a text this long is scanned, parsed and evaluated in a
// few tens of milliseconds when it holds only small numbers (100,000
// characters of them in 12 ms, BM_Evaluer_Texte100000, same run as below).
inline constexpr std::size_t MAX_LONGUEUR_TEXTE = 500'000;

// Nesting of parentheses and powers: each level is a recursion of the parser
// (five frames for a parenthesis, two for a power). At this bound the parser
// needs under 512 KB of stack in an optimised build and under 1 MB in a debug
// build with sanitizers, against the 8 MB of the main thread, while any text
// a person writes (dozens of levels) passes.
inline constexpr int MAX_IMBRICATION = 1000;

// Signs in one run in front of an operand ("---1"). A run is folded in a loop
// and costs no stack; the bound keeps absurd texts (tens of thousands of
// signs) out while a thousand repeated signs still pass.
inline constexpr std::size_t MAX_SIGNES = 4096;

// Work of one evaluation, in units of about a nanosecond of GMP time on this
// machine (travail.hpp gives what each integer operation is charged). One
// operation is already bounded by MAX_BITS_ENTIER, but a text can repeat
// one or grow a huge value step by step ("10**300000+1+1+..."): this keeps
// the integer work of any text below 100 ms of CPU. Measured at the bound
// (bench_calc, 2026-12-17 08:37 UTC, RelWithDebInfo, idle shared 2-core
// machine, medians of 3): eleven terms "3**630929//3**315465" take 84 ms,
// 3,000 additions to a million-bit integer 36 ms; ordinary long texts stay
// far below it (3000! written out as a 3,000-term product takes 1.4 ms and
// passes).
inline constexpr std::uint64_t MAX_TRAVAIL = 100'000'000;

}  // namespace calc
