#include "FloorScene.h"

#include <QJsonArray>

namespace tallyboard::floor {

namespace {

using namespace Qt::StringLiterals;

QJsonObject windowOf(const QJsonObject& report)
{
    return report.contains("window"_L1) ? report.value("window"_L1).toObject() : report;
}

// The report gives colours as Windows does: red in the low byte.
QColor colorOf(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int valueOf(const QColor& color)
{
    return color.red() | color.green() << 8 | color.blue() << 16;
}

std::vector<FloorNode> nodesOf(const QJsonArray& array)
{
    std::vector<FloorNode> nodes;
    nodes.reserve(std::size_t(array.size()));
    for (const QJsonValue value : array) {
        const QJsonObject node = value.toObject();
        nodes.push_back({node.value("text"_L1).toString(), colorOf(node.value("fore"_L1).toInt()),
                         node.value("bold"_L1).toBool(), node.value("size"_L1).toDouble(),
                         node.value("expanded"_L1).toBool(), nodesOf(node.value("children"_L1).toArray())});
    }
    return nodes;
}

QJsonArray jsonOf(const std::vector<FloorNode>& nodes)
{
    QJsonArray array;
    for (const FloorNode& node : nodes)
        array.append(QJsonObject{{"text"_L1, node.text},
                                 {"fore"_L1, valueOf(node.fore)},
                                 {"bold"_L1, node.bold},
                                 {"size"_L1, node.pointSize},
                                 {"expanded"_L1, node.expanded},
                                 {"children"_L1, jsonOf(node.children)}});
    return array;
}

FloorTree treeOf(const QJsonObject& tree)
{
    return {QRect(tree.value("left"_L1).toInt(), tree.value("top"_L1).toInt(), tree.value("width"_L1).toInt(),
                  tree.value("height"_L1).toInt()),
            tree.value("family"_L1).toString(), nodesOf(tree.value("nodes"_L1).toArray())};
}

QJsonObject jsonOf(const FloorTree& tree)
{
    return {{"left"_L1, tree.geometry.left()},   {"top"_L1, tree.geometry.top()},
            {"width"_L1, tree.geometry.width()}, {"height"_L1, tree.geometry.height()},
            {"family"_L1, tree.family},          {"nodes"_L1, jsonOf(tree.nodes)}};
}

} // namespace

FloorScene sceneFromReport(const QJsonObject& report)
{
    const QJsonObject window = windowOf(report);
    // The window's own width and height are twips; its place on the screen gives pixels.
    const QJsonObject onScreen = window.value("onScreen"_L1).toObject();
    return {QSize(onScreen.value("width"_L1).toInt(), onScreen.value("height"_L1).toInt()),
            treeOf(window.value("unitTree"_L1).toObject()), treeOf(window.value("lessonTree"_L1).toObject())};
}

QJsonObject sceneToJson(const FloorScene& scene)
{
    return {{"onScreen"_L1, QJsonObject{{"width"_L1, scene.size.width()}, {"height"_L1, scene.size.height()}}},
            {"unitTree"_L1, jsonOf(scene.unitTree)},
            {"lessonTree"_L1, jsonOf(scene.lessonTree)}};
}

} // namespace tallyboard::floor
