/*
 * Builds the whole window in the constructor from a finished FloorScene. The pictures are decoded
 * first, because the window, the trees and the button then look theirs up by size in m_pictures,
 * and a part without a match keeps its plain look. Widgets are children of the window and tree
 * items belong to their tree, so nothing here is deleted by hand.
 */
#include "FloorWindow.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace tallyboard::floor {

namespace {

void addNodes(QTreeWidgetItem* item, const FloorNode& node, const QFont& treeFont)
{
    item->setText(0, node.text);
    item->setForeground(0, node.fore);
    // Each node starts from the tree's font, not its parent's, so a bold parent does not make its
    // children bold.
    QFont font = treeFont;
    font.setBold(node.bold);
    if (node.pointSize > 0)
        font.setPointSizeF(node.pointSize);
    item->setFont(0, font);
    for (const FloorNode& child : node.children)
        addNodes(new QTreeWidgetItem(item), child, treeFont); // owned by its parent
}

void setBackground(QWidget* widget, QPalette::ColorRole role, const QPixmap& picture)
{
    QPalette palette = widget->palette();
    palette.setBrush(role, QBrush(picture));
    widget->setPalette(palette);
    // With this set, Qt fills the widget with the palette's brush before the widget paints itself.
    widget->setAutoFillBackground(true);
}

} // namespace

FloorWindow::FloorWindow(const FloorScene& scene, const QString& picturesFolder)
{
    resize(scene.size);
    decodePictures(picturesFolder);
    if (const QPixmap* background = pictureOfSize(scene.size))
        setBackground(this, QPalette::Window, *background);
    addTree(scene.unitTree);
    addTree(scene.lessonTree);
    for (const FloorLabel& label : scene.labels)
        addLabel(label);
    if (!scene.exitButton.geometry.isNull()) {
        auto* button = new QPushButton(scene.exitButton.caption, this); // a child
        button->setGeometry(scene.exitButton.geometry);
        if (const QPixmap* picture = pictureOfSize(scene.exitButton.geometry.size()))
            button->setIcon(*picture);
    }
}

void FloorWindow::addLabel(const FloorLabel& label)
{
    auto* widget = new QLabel(label.text, this); // a child
    QFont font = widget->font();
    if (!label.family.isEmpty())
        font.setFamily(label.family);
    if (label.pointSize > 0)
        font.setPointSizeF(label.pointSize);
    font.setBold(label.bold);
    widget->setFont(font);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, label.color);
    widget->setPalette(palette);
    widget->move(label.place);
    // A scene gives a label no size, so it is taken from the text, after the font that determines
    // it is set.
    widget->adjustSize();
}

void FloorWindow::decodePictures(const QString& folder)
{
    // Any ratio above 1, such as 1.25, selects the "@2x." files and skips the others.
    const bool doubleSize = devicePixelRatioF() > 1;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        const bool doubled = name.contains(QLatin1String("@2x."));
        if (doubled != doubleSize)
            continue;
        QImageReader reader(dir.filePath(name));
        QImage image = reader.read();
        // A file that does not decode as an image is passed over.
        if (image.isNull())
            continue;
        QPixmap picture = QPixmap::fromImage(std::move(image));
        // With ratio 2 a picture of 200 by 100 pixels counts as 100 by 50, the units in which
        // pictureOfSize compares.
        if (doubled)
            picture.setDevicePixelRatio(2);
        m_pictures.push_back(std::move(picture));
    }
}

QTreeWidget* FloorWindow::addTree(const FloorTree& tree)
{
    auto* widget = new QTreeWidget(this);
    widget->setHeaderHidden(true);
    widget->setGeometry(tree.geometry);
    QFont font = widget->font();
    if (!tree.family.isEmpty())
        font.setFamily(tree.family);
    // The viewport draws the area behind the items, so the picture goes there and not on the tree
    // widget itself.
    if (const QPixmap* background = pictureOfSize(tree.geometry.size()))
        setBackground(widget->viewport(), QPalette::Base, *background);
    widget->setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(tree.nodes.size()));
    for (const FloorNode& node : tree.nodes) {
        items << new QTreeWidgetItem; // the tree takes them
        addNodes(items.last(), node, font);
    }
    widget->addTopLevelItems(items);
    // An item opens only once it is in its tree.
    for (int i = 0; i < items.size(); ++i)
        items.at(i)->setExpanded(tree.nodes[std::size_t(i)].expanded);
    widget->setUpdatesEnabled(true);
    return widget;
}

// The first match in file name order wins. The pointer refers into m_pictures and holds only until
// that vector changes.
const QPixmap* FloorWindow::pictureOfSize(QSize size) const
{
    for (const QPixmap& picture : m_pictures)
        if (picture.deviceIndependentSize().toSize() == size)
            return &picture;
    return nullptr;
}

} // namespace tallyboard::floor
