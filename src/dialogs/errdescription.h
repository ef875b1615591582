#pragma once

#include <QString>

// The message for an extended error code of the open, save, colour and font
// dialogs; "未知のｴﾗｰです。" for any other code, 0 included.
QString commonDialogErrorText(qint32 errorNumber);
