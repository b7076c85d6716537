/*
 * Turns a host's JSON report into a FloorScene and a FloorScene back into JSON of the same shape.
 * The readers for rectangles, nodes, trees, labels and the button each have a jsonOf overload that
 * writes the same member names, and valueOf undoes colorOf, so a member renamed on one side must
 * be renamed on the other. The helpers share no state; the two public functions only assemble
 * their results.
 */
#include "FloorScene.h"

#include <QJsonArray>

namespace tallyboard::floor {

namespace {

using namespace Qt::StringLiterals;

// A full report keeps the scene under "window", while the output of sceneToJson has no such member
// and is taken as it is.
QJsonObject windowOf(const QJsonObject& report)
{
    return report.contains("window"_L1) ? report.value("window"_L1).toObject() : report;
}

// The report gives colours as Windows does: red in the low byte.
QColor colorOf(int value)
{
    // The masks keep eight bits for each channel and drop what lies above bit 23. For example
    // 33023 is 0x0080FF, which gives red 255, green 128 and blue 0.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The inverse of colorOf: red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023. Alpha is not
// written.
int valueOf(const QColor& color)
{
    return color.red() | color.green() << 8 | color.blue() << 16;
}

// Reads one level and calls itself for the next; a node without "children" yields an empty array,
// which ends the recursion.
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

// toInt gives 0 for a missing member and also for a number with a fraction, so only whole numbers
// survive here.
QRect rectOf(const QJsonObject& place)
{
    return QRect(place.value("left"_L1).toInt(), place.value("top"_L1).toInt(), place.value("width"_L1).toInt(),
                 place.value("height"_L1).toInt());
}

QJsonObject jsonOf(const QRect& rect)
{
    return {{"left"_L1, rect.left()}, {"top"_L1, rect.top()}, {"width"_L1, rect.width()}, {"height"_L1, rect.height()}};
}

FloorTree treeOf(const QJsonObject& tree)
{
    return {rectOf(tree), tree.value("font"_L1).toString(), nodesOf(tree.value("nodes"_L1).toArray())};
}

QJsonObject jsonOf(const FloorTree& tree)
{
    // The rectangle's members and the tree's own share one object, because treeOf reads both from
    // the same level.
    QJsonObject json = jsonOf(tree.geometry);
    json.insert("font"_L1, tree.family);
    json.insert("nodes"_L1, jsonOf(tree.nodes));
    return json;
}

std::vector<FloorLabel> labelsOf(const QJsonObject& labels)
{
    std::vector<FloorLabel> shown;
    for (const QJsonValue value : labels) {
        const QJsonObject label = value.toObject();
        // A label without "visible" counts as hidden. The object's keys are dropped, since a
        // FloorLabel has no place for them.
        if (label.value("visible"_L1).toBool())
            shown.push_back({QPoint(label.value("left"_L1).toInt(), label.value("top"_L1).toInt()),
                             label.value("text"_L1).toString(), label.value("font"_L1).toString(),
                             label.value("size"_L1).toDouble(), label.value("bold"_L1).toBool(),
                             colorOf(label.value("color"_L1).toInt())});
    }
    return shown;
}

QJsonObject jsonOf(const std::vector<FloorLabel>& labels)
{
    QJsonObject json;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const FloorLabel& label = labels[i];
        // The key is just the index in the list. "visible" has to be written, or labelsOf would
        // skip the label when the scene is read again.
        json.insert(QString::number(i), QJsonObject{{"left"_L1, label.place.x()},
                                                    {"top"_L1, label.place.y()},
                                                    {"visible"_L1, true},
                                                    {"text"_L1, label.text},
                                                    {"font"_L1, label.family},
                                                    {"size"_L1, label.pointSize},
                                                    {"bold"_L1, label.bold},
                                                    {"color"_L1, valueOf(label.color)}});
    }
    return json;
}

FloorButton buttonOf(const QJsonValue& button)
{
    // A missing, null or hidden button becomes a default FloorButton, whose null rectangle is the
    // mark for "no button" that jsonOf and FloorWindow test.
    if (!button.isObject() || !button.toObject().value("visible"_L1).toBool())
        return {};
    return {rectOf(button.toObject()), button.toObject().value("caption"_L1).toString()};
}

QJsonValue jsonOf(const FloorButton& button)
{
    if (button.geometry.isNull())
        return QJsonValue::Null;
    QJsonObject json = jsonOf(button.geometry);
    json.insert("visible"_L1, true);
    json.insert("caption"_L1, button.caption);
    return json;
}

} // namespace

FloorScene sceneFromReport(const QJsonObject& report)
{
    const QJsonObject window = windowOf(report);
    // The window's own width and height are twips; its place on the screen gives pixels.
    const QJsonObject onScreen = window.value("onScreen"_L1).toObject();
    // The values follow the field order of FloorScene. Both trees have the same type, so swapping
    // them would still compile.
    return {QSize(onScreen.value("width"_L1).toInt(), onScreen.value("height"_L1).toInt()),
            treeOf(window.value("unitTree"_L1).toObject()), treeOf(window.value("lessonTree"_L1).toObject()),
            labelsOf(window.value("labels"_L1).toObject()), buttonOf(window.value("exitButton"_L1))};
}

QJsonObject sceneToJson(const FloorScene& scene)
{
    return {{"onScreen"_L1, QJsonObject{{"width"_L1, scene.size.width()}, {"height"_L1, scene.size.height()}}},
            {"unitTree"_L1, jsonOf(scene.unitTree)},
            {"lessonTree"_L1, jsonOf(scene.lessonTree)},
            {"labels"_L1, jsonOf(scene.labels)},
            {"exitButton"_L1, jsonOf(scene.exitButton)}};
}

} // namespace tallyboard::floor
