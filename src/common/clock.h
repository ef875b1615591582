#pragma once

#include <QDateTime>

// Seam: the current date and time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};
