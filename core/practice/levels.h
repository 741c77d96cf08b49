#pragma once

// The levels of a series: 1 "gemakkelijk", 2 "iets moeilijker", 3 "extra moeilijk", each with
// its fixed draws, and 4 "op maat", which draws at the child's own level. The top 10 stores
// the number, so a score file with level 4 reads like any other.
namespace Levels {

constexpr int Hardest = 3;
constexpr int OpMaat = 4;
constexpr char OpMaatCaption[] = "op maat";

}  // namespace Levels
