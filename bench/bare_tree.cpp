// The whole-process start-up benchmark's baseline: a bare Qt program that shows a tree of N nodes
// (as many as the tool shows) in a window and exits once it has been painted; with --resident it
// prints its resident KiB then, as the host's report gives its own.
#include "ProcessMemory.h"

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 0;
    const bool resident = argc > 2 && std::strcmp(argv[2], "--resident") == 0;
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.resize(640, 480);
    QList<QTreeWidgetItem*> items;
    items.reserve(nodes);
    for (int i = 0; i < nodes; ++i)
        items << new QTreeWidgetItem(QStringList{QStringLiteral(" %1\tA lesson of the course\t\t\t00 Hr 01 Min").arg(i)});
    tree.addTopLevelItems(items); // the tree owns them
    tree.show();
    QTimer::singleShot(0, &app, [&tree, resident] {
        tree.grab(); // painted once, as the host's report reads a painted window
        if (resident)
            std::printf("%lld\n", static_cast<long long>(tallyboard::host::residentKiB().value_or(0)));
        QCoreApplication::quit();
    });
    return app.exec();
}
