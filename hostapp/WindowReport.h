#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPoint>
#include <QRect>
#include <QString>

class QAbstractButton;
class QMainWindow;
class QColor;
class QModelIndex;
class QTreeView;
class QWidget;

// What the tool's window shows, read as any host can read it: controls by object name, tree nodes
// by the roles of the views' models, places from widget geometry.
namespace tallyboard::host {

class JsonText;

class MenuCollection;
struct HostCall;

// The widget named "frmTallyboard", or null when the tool has no window.
QWidget* findToolWindow();
// The named controls of a window; null when it has none.
QTreeView* unitTreeOf(QWidget* window);
QTreeView* lessonTreeOf(QWidget* window);
QAbstractButton* exitButtonOf(QWidget* window);
// The node whose key (Qt::UserRole) is key, at any depth; invalid when none has it.
QModelIndex findNode(const QTreeView* tree, const QString& key);

// Colour values: red + 256 * green + 65536 * blue.
qint32 colorValueOf(const QColor& color);
// A node's fore colour (its own, or the tree's text colour) and back colour (its own, or -1).
qint32 nodeForeColor(const QTreeView* tree, const QModelIndex& node);
qint32 nodeBackColor(const QModelIndex& node);

// The application's pointer: 0 no override cursor, 11 the wait cursor, 99 any other.
int pointerCode();

// The window's outer edges in pixels: its MDI sub-window's, its frame's, or its own as a child.
QRect outerGeometry(const QWidget* window);
// The same in the screen's pixels.
QRect outerGeometryOnScreen(const QWidget* window);
double twipsX(double pixels);
double twipsY(double pixels);

QJsonObject nodeReport(const QTreeView* tree, const QModelIndex& node);
QJsonObject treeReport(QWidget* window, QTreeView* tree);
// Null when there is no window.
QJsonValue windowReport(QWidget* window);
// The parts of the screen the host's main window shows, in pixels: its client area and its central
// widget (the MDI area).
QJsonObject hostWindowReport(const QMainWindow* window);
QJsonObject callReport(const HostCall& call);
// Every menu item in collection order, with the progress the tool wrote onto it, as an array.
void writeMenuReport(JsonText& out, const MenuCollection* menu);

// One line for a call the tool made on the host.
QString describeCall(const HostCall& call);
// A few lines of what the window shows: caption, learner, units (chosen and entered marked), the
// chosen unit's lessons.
QString describeWindow(QWidget* window, const MenuCollection* menu);

} // namespace tallyboard::host
