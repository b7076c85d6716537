#pragma once

#include "FloorScene.h"

#include <QPixmap>
#include <QWidget>

#include <vector>

class QTreeWidget;

namespace tallyboard::floor {

// The tool's visible work done with plain Qt, the floor its cost is measured against: a window of
// the tool's size, every picture of the skin's folder decoded with QImageReader (the double-size
// ones where the screen wants them), two QTreeWidgets filled with the tool's nodes and texts, its
// labels in their fonts and colours and its exit button. A picture of the window's size is its
// background, one of a tree's size that tree's.
class FloorWindow : public QWidget {
public:
    FloorWindow(const FloorScene& scene, const QString& picturesFolder);

private:
    void decodePictures(const QString& folder);
    QTreeWidget* addTree(const FloorTree& tree);
    void addLabel(const FloorLabel& label);
    const QPixmap* pictureOfSize(QSize size) const;

    std::vector<QPixmap> m_pictures;
};

} // namespace tallyboard::floor
