// Filling the unit and lesson trees with the nodes the model describes.
#include "frmTallyboard.h"

#include "model/TreeNodes.h"
#include "platform/MousePointer.h"

#include <QScopeGuard>

namespace tallyboard {

namespace {

void addNode(TreeControl* tree, const NodeDescription& description)
{
    TreeNode node = description.parentKey
                        ? tree->Nodes().Add(*description.parentKey, tvwChild, description.key, description.text)
                        : tree->Nodes().Add(description.key, description.text);
    node.setFontBold(description.bold);
    node.setFontSize(description.fontSize);
    node.setBackColor(description.backRGB);
    node.setForeColor(description.foreRGB);
    node.setAccessibleDescription(description.accessibleDescription);
}

} // namespace

void frmTallyboard::FillUnitTree(QObject* MenuData)
{
    setMousePointer(MousePointer::Hourglass);
    SSUnitTree->setRedraw(false);
    const auto restore = qScopeGuard([this] {
        SSUnitTree->setRedraw(true);
        setMousePointer(MousePointer::Default);
    });
    SSUnitTree->Nodes().Clear();
    describeUnitNodes(MenuData, m_Look, [this](const NodeDescription& node) { addNode(SSUnitTree, node); });

    if (m_CurrentUnit > 0) {
        TreeNode current = SSUnitTree->Nodes().Item(m_CurrentUnitKey);
        current.setExpanded(true);
        m_Choosing->chooseUnit(current);
    }
}

void frmTallyboard::FillLessonTree(QObject* MenuData, qint16 Unit)
{
    setMousePointer(MousePointer::Hourglass);
    SSLessonTree->setRedraw(false);
    const auto restore = qScopeGuard([this] {
        SSLessonTree->setRedraw(true);
        setMousePointer(MousePointer::Default);
    });
    SSLessonTree->Nodes().Clear();
    describeLessonNodes(MenuData, Unit, m_Look, QLocale::system(),
                        [this](const NodeDescription& node) { addNode(SSLessonTree, node); });

    if (Unit == m_CurrentUnit)
        SSLessonTree->Nodes().Item(m_CurrentLessonKey).setExpanded(true);
}

} // namespace tallyboard
