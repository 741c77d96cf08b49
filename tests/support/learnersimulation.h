#pragma once

#include <QList>
#include <QtGlobal>

// Children of known ability practising with the rating model, with fixed seeds, so that what
// the model promises can be checked as figures: the success rate it keeps them at, how well it
// finds their ability, and how well it learns the skills.
namespace LearnerSimulation {

// 72 skills spread evenly from -3 to 3.
QList<double> SpreadSkills(int count = 72, double lowest = -3, double highest = 3);

// Adaptive: the game's choice. Random: any skill, all equally likely. KnownAbility: the game's
// choice made with the child's true theta, the best the choice can do on these skills.
enum class Selection { Adaptive, Random, KnownAbility };

struct PopulationFigures {
    double meanSuccess = 0;  // share right over answers 11 to 50, all learners
    double shareInBand = 0;  // learners whose own share over answers 11 to 50 is 0.65 to 0.85
    double thetaRmse = 0;    // rating against the true theta after 30 answers
    double thetaBias = 0;    // mean of rating minus true theta after 30 answers
};

// Learners with theta from N(0, sd), each one series of 50 on skills that start at their true
// difficulties (the skills keep learning from every answer, as they do in the game).
PopulationFigures RunPopulation(Selection selection, int learners, double thetaSd, quint32 seed,
                                bool sharedSkills = false);

// Learners who gain gainPerAnswer logits with every answer: the mean of true theta minus rating
// after the given number of answers.
double ImprovingLag(int learners, double thetaSd, double gainPerAnswer, int answers, quint32 seed);

struct CalibrationFigures {
    double spearmanStart = 0;    // the starting difficulties against the true ones
    double spearmanLearned = 0;  // the learned difficulties against the true ones
};

// A class of children whose abilities spread like N(0, sd): the quantiles (i - 1/2) / count.
QList<double> SpreadLearners(int count, double sd);

// Children of the given abilities answering in turns, series of 50, on skills of the given true
// difficulties that the model starts from the given ones.
CalibrationFigures RunCalibration(const QList<double>& trueDifficulties,
                                  const QList<double>& startDifficulties,
                                  const QList<double>& children, int answersEach, quint32 seed);

// Spearman's rank correlation, ties given their mean rank.
double Spearman(const QList<double>& a, const QList<double>& b);

}  // namespace LearnerSimulation
