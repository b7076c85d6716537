#pragma once

#include <QColor>
#include <QJsonObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

// What the floor shows: the tool's window as the host's report describes it, reduced to what plain
// Qt needs to show the same trees, labels and button.
namespace tallyboard::floor {

struct FloorNode {
    QString text;
    QColor fore;
    bool bold = false;
    double pointSize = 0; // the tree's own size where 0
    bool expanded = false;
    std::vector<FloorNode> children;
};

struct FloorTree {
    QRect geometry;
    QString family; // the application's where empty
    std::vector<FloorNode> nodes;
};

struct FloorLabel {
    QPoint place;
    QString text;
    QString family;
    double pointSize = 0;
    bool bold = false;
    QColor color;
};

struct FloorButton {
    QRect geometry; // none when the window has no exit button
    QString caption;
};

struct FloorScene {
    QSize size;
    FloorTree unitTree;
    FloorTree lessonTree;
    std::vector<FloorLabel> labels; // the shown ones
    FloorButton exitButton;
};

// From a report's "window" object, or a report itself; a member that is missing reads as empty.
FloorScene sceneFromReport(const QJsonObject& report);

// The scene in the report's shape, with only the members it reads: a small file the floor reads fast.
QJsonObject sceneToJson(const FloorScene& scene);

} // namespace tallyboard::floor
