// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/command_table.h"

#include <regex>

namespace radio::gui {

// Each entry gives, in order, a key, its English and Chinese captions, a kind, a popup name, an
// icon name, a shortcut and a withdrawn flag. An entry that stops early leaves the remaining
// fields at ToolDef's defaults.
const std::vector<ToolDef>& toolTable() {
    using K = ToolKind;
    using S = QKeySequence;
    // The table is built once, on the first call, and lives for the rest of the program, so the
    // pointers returned by findTool stay valid. A menu's band name comes from its popup field, not
    // its key: miWindows opens the band named miWindow. Icon names such as "new" become
    // ":/icons/new.svg" in CommandBar. An entry whose last field is true is disabled by
    // CommandBar::retranslate.
    static const std::vector<ToolDef> tools = {
        {"miFile", {"File(&F)", "文件(&F)"}, K::Menu, "miFile"},
        {"miEdit", {"Edit(&E)", "编辑(&E)"}, K::Menu, "miEdit"},
        {"miProgram", {"Program(&P)", "编程(&P)"}, K::Menu, "miProgram"},
        {"miComPort", {"Communication Port(&C)", "通讯端口(&C)"}},
        {"miLanguage", {"Language(&L)", "语言(&L)"}, K::Menu, "miLanguage"},
        {"miView", {"View(&V)", "查看(&V)"}, K::Menu, "miView"},
        // Arranging windows means nothing with one maximised child window.
        {"miWindows",
         {"Windows(&W)", "窗口(&W)"},
         K::Menu,
         "miWindow",
         nullptr,
         S::UnknownKey,
         true},
        {"miHelp", {"Help(&H)", "帮助(&H)"}, K::Menu, "miHelp"},

        {"miNew", {"New(&N)", "新建(&N)"}, K::Command, nullptr, "new", S::New},
        {"miClose", {"Close(&C)", "关闭(&C)"}},
        {"miOpen", {"Open(&O)", "打开(&O)"}, K::Command, nullptr, "open", S::Open},
        {"miSave", {"Save(&S)", "保存(&S)"}, K::Command, nullptr, "save", S::Save},
        {"miImportChannels", {"Import Channels...(&I)", "导入信道...(&I)"}},
        {"miExportChannels", {"Export Channels...(&E)", "导出信道...(&E)"}},
        {"miCompare", {"Compare With...(&M)", "比较...(&M)"}},
        {"miHistory", {"Radio History...(&H)", "对讲机历史...(&H)"}},
        {"miPrint", {"Print(&P)", "打印(&P)"}, K::Command, nullptr, "print", S::Print},
        {"miPrintPreview",
         {"Print Preview(&V)", "打印预览(&V)"},
         K::Command,
         nullptr,
         "print-preview"},
        {"miExit", {"Exit(&X)", "退出(&X)"}, K::Command, nullptr, "exit", S::Quit},

        {"miUndo", {"Undo", "撤销"}, K::Command, nullptr, nullptr, S::Undo},
        {"miRedo", {"Redo", "重做"}, K::Command, nullptr, nullptr, S::Redo},
        {"miCopy", {"Copy", "复制"}, K::Command, nullptr, nullptr, S::Copy},
        {"miCut", {"Cut", "剪切"}, K::Command, nullptr, nullptr, S::Cut},
        {"miPaste", {"Paste", "粘贴"}, K::Command, nullptr, nullptr, S::Paste},
        {"miDelete", {"Delete", "删除"}, K::Command, nullptr, nullptr, S::Delete},
        {"miInsertChannel", {"Insert Empty Channel(&I)", "插入空信道(&I)"}},
        {"miMoveUp", {"Move Up", "上移"}},
        {"miMoveDown", {"Move Down", "下移"}},
        {"miSortRx", {"Sort by RX Freq(&F)", "按接收频率排序(&F)"}},
        {"miSortName", {"Sort by Name(&N)", "按名称排序(&N)"}},
        {"miSortNumber", {"Sort by Channel Number(&U)", "按信道号排序(&U)"}},
        {"miGoToChannel", {"Go to Channel...(&G)", "转到信道...(&G)"}},
        {"miModel",
         {"Model Information", "机型信息"},
         K::Command,
         nullptr,
         nullptr,
         S::UnknownKey,
         true},
        {"miChannel", {"Channel Information(&C)", "信道信息(&C)"}},
        {"miVFO", {"VFO", "VFO"}, K::Command, nullptr, nullptr, S::UnknownKey, true},
        {"miCommonSet", {"Optional Features(&O)", "可选功能(&O)"}},
        {"miDTMF", {"DTMF", "DTMF"}},
        {"miMSK", {"FSK", "FSK"}},
        {"mi2Tone", {"2-Tone", "两音"}},
        {"mi5Tone", {"5-Tone", "五音"}},
        {"miStun", {"DisStun", "解除遥毙"}, K::Command, nullptr, nullptr, S::UnknownKey, true},
        {"miKeySet",
         {"Key Assignment", "按键设置"},
         K::Command,
         nullptr,
         nullptr,
         S::UnknownKey,
         true},
        {"miRadio", {"Radio(&R)", "收音机(&R)"}},
        {"miAM", {"AM(&A)", "AM(&A)"}},
        {"miMessage", {"Embedded Message(&E)", "嵌入信息(&E)"}},
        {"miBatch", {"Batch Edit(&B)", "信道批量编辑(&B)"}},

        {"miRead", {"Read from Radio(&R)", "从对讲机读取(&R)"}, K::Command, nullptr, "read"},
        {"miWrite", {"Write to Radio(&W)", "写入对讲机(&W)"}, K::Command, nullptr, "write"},
        {"miWriteFleet", {"Write to Several Radios...(&S)", "写入多台对讲机...(&S)"}},
        {"miReadFleet", {"Read Several Radios...(&E)", "读取多台对讲机...(&E)"}},
        {"miVerify", {"Verify After Writing", "写入后校验"}, K::Check},
        {"miCheckConnection", {"Check Connection...(&K)", "检查连接...(&K)"}},

        {"miTreeView", {"TreeView", "树形视图"}, K::Check},
        {"miToolBar", {"ToolBar(&T)", "工具栏(&T)"}, K::Check},
        {"miStatusBar", {"StatusBar(&S)", "状态栏(&S)"}, K::Check},

        {"miCascade", {"Cascade(&C)", "层叠(&C)"}},
        {"miTileV", {"TileVertical(&V)", "垂直平铺(&V)"}},
        {"miTileH", {"TileHorizontal(&H)", "水平平铺(&H)"}},
        {"miArrange", {"ArrangeIcons(&A)", "排列图标(&A)"}},
        {"miCloseAll", {"Close All Windows(&W)", "关闭所有窗口(&W)"}},

        {"miManual",
         {"User Manual(&M)", "用户手册(&M)"},
         K::Command,
         nullptr,
         nullptr,
         S::HelpContents},
        {"miAbout", {"About...(&A)", "关于...(&A)"}, K::Command, nullptr, "about"},

        {"miChinese", {"Chinese(&C)", "中文(&C)"}, K::Check},
        {"miEnglish", {"English(&E)", "英文(&E)"}, K::Check},
    };
    return tools;
}

// Each Popup band's name must equal some menu tool's popup, and every key must be a tool key, or
// the at() lookups in CommandBar throw. Keys appear in display order. A key may occur in several
// bands, e.g. miNew in both miFile and ToolBar, and it then shares one action.
const std::vector<BandDef>& bandTable() {
    // Separator entries mark dividers. CommandBar compares each key with Separator as a string, so
    // a divider's position in the list is its position in the menu or toolbar.
    static const std::vector<BandDef> bands = {
        {"Menu Bar",
         BandKind::MenuBar,
         {"miFile", "miEdit", "miProgram", "miComPort", "miLanguage", "miView", "miWindows",
          "miHelp"}},
        {"miFile",
         BandKind::Popup,
         {"miNew", "miClose", "miOpen", "miSave", Separator, "miImportChannels", "miExportChannels",
          "miCompare", "miHistory", Separator, "miPrint", "miPrintPreview", Separator, "miExit"}},
        {"miEdit", BandKind::Popup, {"miUndo",        "miRedo",       Separator,
                                     "miCopy",        "miCut",        "miPaste",
                                     "miDelete",      Separator,      "miInsertChannel",
                                     "miMoveUp",      "miMoveDown",   "miSortRx",
                                     "miSortName",    "miSortNumber", Separator,
                                     "miGoToChannel", Separator,      "miModel",
                                     "miChannel",     "miVFO",        "miCommonSet",
                                     "miDTMF",        "miMSK",        "mi2Tone",
                                     "mi5Tone",       "miStun",       "miKeySet",
                                     "miRadio",       "miAM",         "miMessage",
                                     "miBatch"}},
        {"miProgram",
         BandKind::Popup,
         {"miRead", "miWrite", "miWriteFleet", "miReadFleet", Separator, "miVerify", Separator,
          "miCheckConnection"}},
        {"miView", BandKind::Popup, {"miTreeView", "miToolBar", "miStatusBar"}},
        {"miWindow",
         BandKind::Popup,
         {"miCascade", "miTileV", "miTileH", "miArrange", Separator, "miCloseAll"}},
        {"miHelp", BandKind::Popup, {"miManual", Separator, "miAbout"}},
        {"miLanguage", BandKind::Popup, {"miChinese", "miEnglish"}},
        {"ToolBar",
         BandKind::ToolBar,
         {"miNew", "miOpen", "miSave", Separator, "miPrint", Separator, "miRead", "miWrite",
          Separator, "miAbout"}},
    };
    return bands;
}

// The search is linear and returns the first entry whose key matches, or null if no entry matches.
const ToolDef* findTool(const std::string& key) {
    for (const ToolDef& tool : toolTable()) {
        if (key == tool.key) {
            return &tool;
        }
    }
    return nullptr;
}

// The language number selects which of the two captions is returned.
std::string toolCaption(const ToolDef& tool, int lang) {
    return tool.caption.in(lang);
}

// The caption is cleaned in three steps. First, a trailing access key group is removed. Next, any
// remaining ampersands are removed. Last, trailing "..." is removed. For example, "Import
// Channels...(&I)" becomes "Import Channels..." and then "Import Channels", and "文件(&F)" becomes
// "文件".
std::string plainCaption(const std::string& caption) {
    // The pattern matches only at the end of the caption: an opening parenthesis, an optional
    // ampersand, one character that is not a parenthesis, and a closing parenthesis. Both "(&F)"
    // and "(F)" match it.
    static const std::regex accessKey(R"(\(&?[^()]\)$)");
    std::string plain = std::regex_replace(caption, accessKey, "");
    // The erase drops every ampersand left outside the trailing group.
    std::erase(plain, '&');
    // The loop repeats so that a caption ending in several runs of three dots loses all of them.
    while (plain.ends_with("...")) {
        plain.resize(plain.size() - 3);
    }
    return plain;
}

} // namespace radio::gui
