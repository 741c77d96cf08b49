#pragma once

// The arithmetic of practice "op maat": an Elo-style rating of the child (ability theta) and of
// each skill (difficulty beta) on one logit scale, estimated while she plays.
//
// Sources: Klinkenberg, Straatemeier & van der Maas (2011), Computers & Education 57, for the
// on-the-fly updates and the choice of items at a target chance of success; Maris & van der Maas
// (2012), Psychometrika 77, for the scoring rule that counts speed ("high speed, high stakes").
//
// The model behind both: a child of ability theta answering a skill of difficulty beta gives a
// score S in [-1, 1] with density proportional to exp(delta * S), delta = theta - beta. Under it
//   P(right) = P(S > 0) = 1 / (1 + exp(beta - theta))
//   E(S)     = coth(delta) - 1/delta                       (0 at delta = 0)
// and S itself is what the answer shows: S = (2x - 1)(1 - t/d), x = 1 when right, t the time
// taken and d the deadline. A fast right answer scores near 1, a fast wrong one near -1, and a
// slow answer of either kind near 0: guessing quickly costs as much as knowing quickly earns.
namespace Rating {

constexpr double DeadlineSeconds = 30.0;  // d; an answer after it scores 0
constexpr double TargetSuccess = 0.75;    // P*, three right in four

// K of the child: 1 / (1 + 0.05 n) after n answers, never below the floor, so her rating moves
// fast while little is known and still follows her as she learns.
constexpr double ChildGainSlope = 0.05;
constexpr double ChildGainFloor = 0.2;
// K of a skill: small, since every child on the computer answers it: 0.25 / (1 + 0.01 m) after
// m answers, falling to a floor of 0.05. A new skill finds its place within a few dozen answers;
// a known one is moved little by any one child.
constexpr double SkillGainStart = 0.25;
constexpr double SkillGainSlope = 0.01;
constexpr double SkillGainFloor = 0.05;
// The spread of ability among children, in logits: all that is known of a child before her
// first answer.
constexpr double AbilitySpread = 1.5;

// 1 / (1 + e^(beta - theta)).
double ChanceRight(double theta, double beta);

// S = (2x - 1)(1 - t/d); 0 from the deadline on, and a negative time counts as 0.
double Score(bool right, double seconds);

// E(S) = coth(delta) - 1/delta, written as its series near 0 where the two terms cancel.
double ExpectedScore(double delta);

// max(floor, 1 / (1 + 0.05 n)).
double ChildGain(int answers);

// max(0.05, 0.25 / (1 + 0.01 m)).
double SkillGain(int answers);

// How far theta may still be off after the given number of answers: the variance of the error
// of the update above. Each answer moves the error e to e (1 - K I) + K (S - E(S)), where I is
// what one answer tells of theta, Var(S) = dE/d delta = 1/delta^2 - 1/sinh^2 delta, taken at
// the target (delta = ln 3, I = 0.27). So
//   v_0 = AbilitySpread^2,   v_(n+1) = v_n (1 - K_n I)^2 + K_n^2 I,
// which falls from 2.25 to 0.24 after 30 answers (the simulated children's error is 0.48^2) and
// settles near K_floor / (2 - K_floor I) = 0.10.
double AbilityVariance(int answers);
// One step of the above: v_(n+1) from v_n, n = answers.
double NextAbilityVariance(double variance, int answers);

// The chance right averaged over what is still unknown of theta, theta ~ N(estimate, v):
//   E[1 / (1 + e^(beta - theta))] ~ 1 / (1 + e^((beta - estimate) / sqrt(1 + pi v / 8)))
// (the probit approximation of the logistic-normal integral, MacKay 1992). The logistic is
// concave where the chance is above one half, so an uncertain theta makes the child's true
// chance at the plain beta* lower than P*: by about 0.02 over answers 11 to 50 of new children.
double ExpectedChance(double theta, double beta, double variance);

// beta* = theta - ln(P / (1 - P)): the difficulty the child answers right with chance P,
// by default P* = 0.75. With the variance of theta (ExpectedChance) the distance grows to
// ln(P / (1 - P)) sqrt(1 + pi v / 8), so that the averaged chance is P; at v = 0 it is the plain
// formula.
double TargetDifficulty(double theta, double chance = TargetSuccess, double variance = 0);

// Expected score of the first of two answers of one child, given the sum c of both scores and
// a = beta_other - beta_first. Under the model the sum carries all there is to know about theta,
// so this expectation does not depend on it: S_first is then spread over an interval of centre
// c/2 and half-width w = 1 - |c|/2 with density proportional to exp(a * S), which gives
//   E = c/2 + w * (coth(a w) - 1/(a w)).
double PairedExpectedScore(double sum, double otherMinusFirst);

}  // namespace Rating
