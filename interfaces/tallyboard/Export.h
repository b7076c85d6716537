#pragma once

#include <QtCore/qcompilerdetection.h>

// The contract library exports only what carries this mark; everything else in it stays hidden.
#if defined(TALLYBOARD_INTERFACES_BUILD)
#define TALLYBOARD_INTERFACES_EXPORT Q_DECL_EXPORT
#else
#define TALLYBOARD_INTERFACES_EXPORT Q_DECL_IMPORT
#endif
