#pragma once

#include <QtCore/QObject>

// The information requester's third interface. Tools hold it; none of its operations is
// part of the contract they rely on.
class IInfoRequest3 {
public:
    virtual ~IInfoRequest3() = default;
};

#define IInfoRequest3_iid "Interfaces.IInfoRequest3/1.0"
Q_DECLARE_INTERFACE(IInfoRequest3, IInfoRequest3_iid)
