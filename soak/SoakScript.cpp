#include "SoakScript.h"

#include "LargestCourse.h"
#include "ScriptRunner.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace tallyboard::soak {

namespace {

using sample::largestCourseLessons;
using sample::largestCourseTools;
using sample::LargestCourseUnits;

// About as many rows as each tree of the sample skin shows (350 pixels of 9 and 10 point nodes).
// Most steps aim at them; the others find their node out of view and fail as the host's steps do.
constexpr int UnitsInView = 16;
constexpr int LessonsInView = 12;
constexpr double InView = 0.85;
// Unit 1, with 255 lessons, is the unit whose fill costs most: a good share of the unit steps.
constexpr double BigUnit = 0.2;

// Longer than the tool's 250 ms cursor check, so that each wait sees a tick.
constexpr int ShortestWaitMs = 260;
constexpr int LongestWaitMs = 320;
// How often a leave is followed by a wait, which lets the check end a highlight the pointer left.
constexpr double WaitAfterLeave = 0.2;
// How often a hidden window is shown again at the next step.
constexpr double ShowAfterHide = 0.5;

// Twips of a pixel on the offscreen platform's 96 dpi screen.
constexpr int TwipsPerPixel = 15;
// The largest window and the longest learner's name the steps give, in pixels and characters.
constexpr int WidestPx = 800;
constexpr int TallestPx = 600;
constexpr int LongestName = 400;

using Kind = host::ScriptStep::Kind;

// The lesson steps aim at a lesson or at one of an open lesson's tools.
enum class Aim { Lesson, Tool };

struct Weighted {
    Kind kind;
    double percent;
    Aim aim = Aim::Lesson;
};

// The share of each step. No shutdown, close or exit press: the tool runs for every step.
constexpr std::array<Weighted, 21> Mix{{
    {Kind::ClickUnit, 12},
    {Kind::ClickLesson, 9},
    {Kind::ClickLesson, 3, Aim::Tool},
    {Kind::HoverUnit, 12},
    {Kind::HoverLesson, 11},
    {Kind::HoverLesson, 4, Aim::Tool},
    {Kind::HoverWindow, 8},
    {Kind::HoverExit, 3},
    {Kind::Leave, 6},
    {Kind::KeyUnit, 4},
    {Kind::KeyLesson, 4},
    {Kind::MessageText, 3},
    {Kind::MessagePosition, 2},
    {Kind::MessageEmpty, 1},
    {Kind::MessageNumber, 2},
    {Kind::MessageCollection, 2},
    {Kind::Move, 7},
    {Kind::Show, 3},
    {Kind::Hide, 2},
    {Kind::Startup, 1},
    {Kind::Wait, 0.5},
}};

// Keys the trees swallow, keys that move the focus, with and without modifiers.
constexpr std::array KeyNames{"Down",      "Up",     "Left",       "Right",    "Home",     "End",
                              "PgDown",    "PgUp",   "Return",     "Space",    "Esc",      "Tab",
                              "Shift+Tab", "A",      "Z",          "F1",       "F5",       "Del",
                              "Backspace", "Ctrl+A", "Shift+Down", "Alt+Down", "Ctrl+End", "Shift+F10"};

// Whole and fractional numbers, at and past the 16- and 32-bit limits.
constexpr std::array Numbers{0.0, 1.0, -1.0, 7.0, 32767.0, -32768.0, 2147483647.0, 0.5, -2.25, 1e300};

// A step as the host's script reader reads it back.
QString line(Kind kind, const QString& text = {})
{
    host::ScriptStep step;
    step.kind = kind;
    step.text = text;
    return host::scriptLine(step);
}

QString numbersLine(Kind kind, const QList<double>& numbers)
{
    host::ScriptStep step;
    step.kind = kind;
    step.numbers = numbers;
    return host::scriptLine(step);
}

class Writer {
public:
    explicit Writer(quint32 seed)
        : m_random(seed)
    {
        std::vector<double> weights;
        for (const Weighted& weighted : Mix)
            weights.push_back(weighted.percent);
        m_mix = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
    }

    // The steps that need the most memory, first, so that the run is warmed up long before its
    // baseline: the largest unit with lessons open, the largest window, the longest name.
    QStringList warmUp()
    {
        m_unit = 1;
        m_expanded = {1, 2};
        const QStringList steps{
            line(Kind::ClickUnit, QStringLiteral("1.1")), line(Kind::ClickLesson, QStringLiteral("1.1.1")),
            line(Kind::ClickLesson, QStringLiteral("1.1.2")),
            numbersLine(Kind::Move, {0, 0, double(TwipsPerPixel * WidestPx), double(TwipsPerPixel * TallestPx)}),
            line(Kind::MessageText, QStringLiteral("/soak/%1/progress.dat").arg(QString(LongestName, u'x')))};
        Q_ASSERT(steps.size() == SoakWarmUpSteps);
        return steps;
    }

    QString next()
    {
        if (m_waitNext) {
            m_waitNext = false;
            return wait();
        }
        if (m_hidden && chance(ShowAfterHide))
            return step(Kind::Show);
        const Weighted& pick = Mix.at(m_mix(m_random));
        return step(pick.kind, pick.aim);
    }

private:
    QString step(Kind kind, Aim aim = Aim::Lesson)
    {
        switch (kind) {
        case Kind::ClickUnit: {
            const int unit = anyUnit();
            // Only a unit in view of a shown window is taken to be chosen; the same unit again
            // changes nothing.
            if (!m_hidden && unit <= UnitsInView && unit != m_unit) {
                m_unit = unit;
                m_expanded.clear();
            }
            return line(Kind::ClickUnit, unitKey(unit));
        }
        case Kind::ClickLesson: {
            if (aim == Aim::Tool) {
                if (m_expanded.isEmpty())
                    return step(Kind::ClickLesson);
                return line(Kind::ClickLesson, toolKey());
            }
            if (m_unit == 0)
                return step(Kind::ClickUnit);
            const int lesson = anyLesson();
            if (!m_hidden && lesson <= LessonsInView && !m_expanded.removeOne(lesson))
                m_expanded.append(lesson);
            return line(Kind::ClickLesson, lessonKey(lesson));
        }
        case Kind::HoverUnit:
            return line(Kind::HoverUnit, unitKey(anyUnit()));
        case Kind::HoverLesson:
            if (aim == Aim::Tool) {
                if (m_expanded.isEmpty())
                    return step(Kind::HoverLesson);
                return line(Kind::HoverLesson, toolKey());
            }
            if (m_unit == 0)
                return step(Kind::HoverUnit);
            return line(Kind::HoverLesson, lessonKey(anyLesson()));
        case Kind::HoverWindow:
            return hoverWindow();
        case Kind::HoverExit:
            return line(Kind::HoverExit);
        case Kind::Leave:
            m_waitNext = chance(WaitAfterLeave);
            return line(Kind::Leave);
        case Kind::KeyUnit:
            return line(Kind::KeyUnit, QLatin1String(oneOf(KeyNames)));
        case Kind::KeyLesson:
            return line(Kind::KeyLesson, QLatin1String(oneOf(KeyNames)));
        case Kind::MessageText:
            return line(Kind::MessageText, progressPath());
        case Kind::MessagePosition:
            return numbersLine(Kind::MessagePosition, {double(twipsLeft()), double(twipsTop())});
        case Kind::MessageEmpty:
            return line(Kind::MessageEmpty);
        case Kind::MessageNumber:
            return numbersLine(Kind::MessageNumber, {oneOf(Numbers)});
        case Kind::MessageCollection:
            m_hidden = false; // the tool shows its window again
            return line(Kind::MessageCollection);
        case Kind::Move:
            return move();
        case Kind::Show:
            m_hidden = false;
            return line(Kind::Show);
        case Kind::Hide:
            m_hidden = true;
            return line(Kind::Hide);
        case Kind::Startup:
            m_hidden = false;
            return line(Kind::Startup);
        case Kind::Wait:
            return wait();
        default: // the steps the run does not take: shutdown, close, the exit press, reports
            break;
        }
        return {};
    }

    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    template <typename T, std::size_t N> const T& oneOf(const std::array<T, N>& items)
    {
        return items.at(std::size_t(number(0, int(N) - 1)));
    }

    int anyUnit()
    {
        if (chance(BigUnit))
            return 1;
        return chance(InView) ? number(1, UnitsInView) : number(1, LargestCourseUnits);
    }
    int anyLesson()
    {
        const int lessons = largestCourseLessons(m_unit);
        return chance(InView) ? number(1, std::min(lessons, LessonsInView)) : number(1, lessons);
    }
    static QString unitKey(int unit) { return QStringLiteral("1.%1").arg(unit); }
    QString lessonKey(int lesson) const { return unitKey(m_unit) + QStringLiteral(".%1").arg(lesson); }
    QString toolKey()
    {
        const int lesson = m_expanded.at(number(0, int(m_expanded.size()) - 1));
        return lessonKey(lesson) + QStringLiteral(".%1").arg(number(1, largestCourseTools(m_unit)));
    }

    // The window's own surface, where the trees and the exit button are not (in the sample skin):
    // the margins, the gap between the trees and the band below them.
    QString hoverWindow()
    {
        const auto point = [](int x, int y) { return numbersLine(Kind::HoverWindow, {double(x), double(y)}); };
        switch (number(0, 3)) {
        case 0:
            return point(number(0, 17), number(0, 479));
        case 1:
            return point(number(222, 237), number(90, 440));
        case 2:
            return point(number(622, 639), number(0, 479));
        default:
            return point(number(0, 639), number(442, 479));
        }
    }

    QString wait() { return numbersLine(Kind::Wait, {double(number(ShortestWaitMs, LongestWaitMs))}); }

    // Places in twips of whole pixels, around the window's first place.
    int twipsLeft() { return TwipsPerPixel * number(0, 160); }
    int twipsTop() { return TwipsPerPixel * number(0, 120); }

    QString move()
    {
        const double left = twipsLeft();
        const double top = twipsTop();
        switch (number(0, 19)) {
        case 0:
            return numbersLine(Kind::Move, {double(twipsLeft())}); // a place of its own
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: // the skin's 640 x 480 pixels again
            return numbersLine(Kind::Move, {left, top, 9600, 7200});
        case 6:
        case 7: // smaller or larger: the trees may be cut off
            return numbersLine(Kind::Move, {left, top, double(TwipsPerPixel * number(200, WidestPx)),
                                     double(TwipsPerPixel * number(150, TallestPx))});
        case 8: // refused
            return numbersLine(Kind::Move, {left, top, -15, 7200});
        default:
            return numbersLine(Kind::Move, {left, top});
        }
    }

    // Progress paths whose folder is a learner's name, and some that name none.
    QString progressPath()
    {
        switch (number(0, 5)) {
        case 0:
            return QStringLiteral("/soak/learners/Learner%1/progress.dat").arg(number(1, 999));
        case 1:
            return QStringLiteral("/soak/learners/L\u00e6rner \u00dcn\u00efc\u00f8d\u00e9 %1/progress.dat")
                .arg(number(1, 9));
        case 2:
            return QString();
        case 3:
            return QStringLiteral("progress.dat");
        case 4:
            return QStringLiteral("/soak/%1/progress.dat").arg(QString(number(50, LongestName), u'x'));
        default:
            return QStringLiteral("C:\\Learners\\Anna\\progress.dat");
        }
    }

    std::mt19937 m_random;
    std::discrete_distribution<std::size_t> m_mix;
    int m_unit = 0;        // the unit the script chose last; 0 before the first
    QList<int> m_expanded; // the lessons of m_unit the script opened
    bool m_hidden = false;
    bool m_waitNext = false;
};

} // namespace

QString soakScript(const SoakPlan& plan)
{
    QString text =
        QStringLiteral(
            "# The soak run: %1 steps, the first %2 a warm-up and then random ones from seed %3, on the "
            "largest course; the report %4 after step %5.\n")
            .arg(plan.steps)
            .arg(SoakWarmUpSteps)
            .arg(plan.seed)
            .arg(plan.baselineReport)
            .arg(plan.baselineStep);
    Writer writer(plan.seed);
    const QStringList warmUp = writer.warmUp();
    for (int step = 1; step <= plan.steps; ++step) {
        text += (step <= warmUp.size() ? warmUp.at(step - 1) : writer.next()) + u'\n';
        if (step == warmUp.size())
            text += QStringLiteral("report ") + plan.warmUpReport + u'\n';
        if (step == plan.baselineStep)
            text += QStringLiteral("report ") + plan.baselineReport + u'\n';
    }
    return text;
}

} // namespace tallyboard::soak
