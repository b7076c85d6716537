#pragma once

#include "ShownNode.h"
#include "controls/TreeControl.h"

namespace tallyboard::testing {

// The tool's own handle on a node it shows. The tree is the plug-in's: its class is this one, but
// its meta-object is the plug-in's copy, which qobject_cast does not know.
inline TreeNode treeNodeOf(const ShownNode& node)
{
    const auto* tree = static_cast<const TreeControl*>(node.index().model()->parent());
    return tree->nodeOf(node.index());
}

} // namespace tallyboard::testing
