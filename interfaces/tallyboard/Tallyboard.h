#pragma once

// The whole host contract in one include.
#include <tallyboard/AutomationError.h>
#include <tallyboard/CreateObject.h>
#include <tallyboard/IClassFactory.h>
#include <tallyboard/ICollection.h>
#include <tallyboard/IInfoRequest2.h>
#include <tallyboard/IInfoRequest3.h>
#include <tallyboard/IPathInfo.h>
#include <tallyboard/IResTalk.h>
#include <tallyboard/IResTalk2.h>
#include <tallyboard/IToolManager.h>
#include <tallyboard/Version.h>
