// Limits of the evaluator. Integer arithmetic has no limit of its own and GMP
// aborts the whole process when it runs out of memory, so every size below is
// checked before GMP is asked to do the work.
#pragma once

#include <cstddef>
#include <cstdint>

namespace calc {

// Bits of an integer value (a literal or any intermediate or final result).
// The largest admitted power, 3**630929 (999,999 bits), takes about 2 ms in
// GMP, its 301,030 decimal digits about 17 ms in mpz_get_str, and the display
// lays out and draws 300,000 characters in about 45 ms: about 64 ms in all,
// within the 100 ms that keeps the window responsive. A bound of 3.3 million
// bits (a million digits) would cost about 100 ms for the text alone and
// 160 ms to draw it.
inline constexpr std::size_t MAX_BITS_ENTIER = 1'000'000;

// Digits in one literal: as many as the largest admitted integer has
// (2**1000000 - 1 has 301,030), so that every result shown can be read back.
inline constexpr std::size_t MAX_CHIFFRES_LITTERAL = 301'030;

// Bytes of the whole text. Room for the largest integer result with an
// expression around it; a text this long is scanned, parsed and evaluated in a
// few tens of milliseconds when it holds only small numbers.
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
// the integer work of any text near 100 ms of CPU. Measured at the bound:
// eleven terms "3**630929//3**315465" take 85 ms, 3,000 additions to a
// million-bit integer 34 ms; ordinary long texts stay far below it (3000!
// written out as a 3,000-term product takes 1.4 ms and passes).
inline constexpr std::uint64_t MAX_TRAVAIL = 100'000'000;

}  // namespace calc
