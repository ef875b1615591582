#pragma once

#include <QString>

struct VersionNumbers {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The program's own version, from the build.
VersionNumbers programVersion();

// The five lines of the About box, separated by CR LF, none after the last.
QString aboutText(const VersionNumbers& version);
