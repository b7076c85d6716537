#pragma once

#include <QString>

// The soak run's host script: a warm-up, then random steps on the largest course from a fixed seed.
namespace tallyboard::soak {

// The warm-up's steps: those that need the most memory, so that the baseline comes after them.
constexpr int SoakWarmUpSteps = 5;

struct SoakPlan {
    int steps = 10000;
    // A report step follows this step; its resident size is what the end is compared with.
    int baselineStep = 1000;
    QString baselineReport = QStringLiteral("baseline.json");
    // A report step after the warm-up: building a report takes memory, which the baseline should
    // have seen once, as the end has.
    QString warmUpReport = QStringLiteral("warmup.json");
    quint32 seed = 20261102;
};

// The script's text (README.md, "The reference host"): plan.steps steps of every kind a learner
// and a host cause, none that ends the tool, with the two report steps. The same plan gives the
// same text; plan.baselineStep must come after the warm-up.
QString soakScript(const SoakPlan& plan);

} // namespace tallyboard::soak
