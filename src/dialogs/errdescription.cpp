/*
 * Maps an extended error code of the open, save, colour and font dialogs to its Japanese message
 * by a linear search of a fixed table, with one fallback text for any code the table lacks.
 */
#include "dialogs/errdescription.h"

namespace {

struct ErrorText {
    qint32 code;
    const char* text;
};

// Texts that two codes share.
constexpr char CannotLoadResource[] = "関数が指定したリソースをロードできません。";
constexpr char ReturnDefaultWithData[] =
    "PDReturnDefault フラグが設定されていますが、hDevMode フィールドまたは hDevNames "
    "フィールドが 0 ではありません。";

// Each code appears once, so the scan's first match is the only one. Two codes point at each
// shared text, so changing that text changes both messages.
constexpr ErrorText ErrorTexts[] = {
    {0xFFFF, "関数がダイアログ ボックスをロードできません。"},
    {0x0002, "関数を初期化できません。"},
    {0x0006, CannotLoadResource},
    {0x0007, CannotLoadResource},
    {0x0008, "関数が指定したリソースをロックできません。"},
    {0x0009, "関数が、内部のデータ構造にメモリを割り当てられません。"},
    {0x000A, "関数が、ハンドルに関連付けられたメモリをロックできません。"},
    {0x1000, ReturnDefaultWithData},
    {0x1001, "必要なリソースを読み込めません。"},
    {0x1002, "CommonDialog 関数が WIN.INI の [devices] セクションの文字列を解析できません。"},
    {0x1003, ReturnDefaultWithData},
    {0x1004, "PrintDlg 関数が、指定したプリンタ ドライバをロードできません。"},
    {0x1005, "プリンタ ドライバが DevMode データ構造を初期化できません。"},
    {0x1006, "PrintDlg 関数を初期化できません。"},
    {0x1007, "プリンタ ドライバが見つかりません。"},
    {0x1008, "通常使うプリンタが設定されていません。"},
    {0x1009, "DevMode データ構造と DevNames データ構造のデータが異なるプリンタを指しています。"},
    {0x100A, "PrintDlg 関数が情報コンテキストを作成できません。"},
    {0x100B,
     "WIN.INI ファイル内の [devices] セクションに、必要なプリンタについてのエントリがありません。"},
    {0x2001, "フォントが存在しません。"},
    {0x3001, "メモリ不足のために、リスト ボックスをサブクラス化できません。"},
    {0x3002, "ファイル名が無効です。"},
    {0x3003, "メンバ lpstrFile が指すバッファが小さすぎます。"},
};

} // namespace

QString commonDialogErrorText(qint32 errorNumber) {
    for (const ErrorText& entry : ErrorTexts) {
        if (entry.code == errorNumber)
            return QString::fromUtf8(entry.text);
    }
    // Returned for 0, for negative numbers and for every code missing from the table.
    return QStringLiteral("未知のｴﾗｰです。");
}
