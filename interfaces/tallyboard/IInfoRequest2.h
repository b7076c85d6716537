#pragma once

#include <QtCore/QObject>

// The information requester's first interface. Tools hold it; none of its operations is
// part of the contract they rely on.
class IInfoRequest2 {
public:
    virtual ~IInfoRequest2() = default;
};

#define IInfoRequest2_iid "Interfaces.IInfoRequest2/1.0"
Q_DECLARE_INTERFACE(IInfoRequest2, IInfoRequest2_iid)
