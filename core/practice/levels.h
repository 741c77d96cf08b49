#pragma once

// The levels of a series: 1 "gemakkelijk", 2 "iets moeilijker", 3 "extra moeilijk", each with
// its fixed draws; 4 "op maat", which draws at the child's own level; and 5 "meten", which
// converts lengths, masses and capacities between metric units. The top 10 stores the number,
// so a score file with level 4 or 5 reads like any other.
namespace Levels {

constexpr int Hardest = 3;
constexpr int OpMaat = 4;
constexpr int Meten = 5;
constexpr int Last = Meten;
constexpr char OpMaatCaption[] = "op maat";
constexpr char MetenCaption[] = "meten";

}  // namespace Levels
