// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/texts.h"

#include <algorithm>
#include <array>

namespace radio {
namespace {

// One text of the interface in both languages, looked up by its number. The table below must stay
// in ascending id order with no id twice, because text() finds an entry by binary search and takes
// the first match.
struct Entry {
    int id;
    const char* english;
    const char* chinese;
};

// Sorted by id.
constexpr Entry table[] = {
    {1100, "On", "开"},
    {1101, "Off", "关"},
    {1102, "&OK", "确定(&O)"},
    {1103, "&Cancel", "取消(&C)"},
    {1104, "None", "无"},
    {1106, "File Name", "文件名"},
    {1111, "File hasn't been saved, save it now?", "文件尚未保存，是否现在保存？"},
    {1200, "RX Freq", "接收频率"},
    {1201, "RX Step", "接收步进"},
    {1202, "TX Freq", "发射频率"},
    {1203, "TX Step", "发射步进"},
    {1205, "Channel", "信道"},
    {1206, "Frequency", "频率"},
    {1211, "Decode", "接收信令"},
    {1212, "Encode", "发射信令"},
    {1213, "TX Power", "发射功率"},
    {1214, "Low", "低"},
    {1215, "High", "高"},
    {1216, "W/N", "宽/窄"},
    {1217, "Wide", "宽"},
    {1218, "Narrow", "窄"},
    {1219, "Scan", "扫描添加"},
    {1220, "Del", "删除"},
    {1221, "Add", "添加"},
    {1227, "BCL", "繁忙锁定"},
    {1229, "Frequency is out of range.", "频率超出范围。"},
    {1239, "CH", "信道"},
    {1240, "Offset Freq", "偏移频率"},
    {1242, "Plus", "异频加"},
    {1243, "Minus", "异频减"},
    {1247, "Opt Signal", "可选信令"},
    {1250, "General", "整机设置"},
    {1252, "Frequency", "频率"},
    {1255, "ChName", "信道名称"},
    {1323, "Radio Programming Software", "对讲机编程软件"},
    {1324, "For", "用于"},
    {1325, "Version", "版本"},
    {1326, "Release", "发布"},
    {1329, "Frequency data will be cleared.", "频率数据将被清除。"},
    {1334, "About", "关于"},
    {1400, "Optional Features", "可选功能"},
    {1401, "Key Lock", "按键锁"},
    {1404, "Time Out Timer[s]", "发射定时(秒)"},
    {1408, "Squelch Level", "静噪等级(SQ)"},
    {1409, "Lamp", "背景灯"},
    {1410, "VOX Gain Level", "VOX增益电平"},
    {1415, "Battery Save", "电池省电"},
    {1451, "VOX Delay Time[s]", "VOX延迟时间(秒)"},
    {1456, "General Setting", "整机功能设置"},
    {1457, "VOX", "VOX(声控发射)"},
    {1458, "PTT ID", "PTT ID"},
    {1461, "ScanMode", "扫描模式"},
    {1466, "Auto", "自动"},
    {1467, "Manual", "手动"},
    {1469, "VOX Function", "VOX功能"},
    {1601, "Read data from radio.", "从对讲机读取数据。"},
    {1602, "Do you wish to continue?", "是否继续？"},
    {1603, "Write data to radio.", "向对讲机写入数据。"},
    {1656, "Radio", "收音机"},
    {1657, "Voice", "语音"},
    {1658, "BEEP", "提示音"},
    {1681, "Areq:", "范围："},
    {1682, "All Channel", "全部信道"},
    {1683, "From Channel", "从信道"},
    {1684, "To Channel", "到信道"},
    {1685, "Incept Freq", "起始频率"},
    {1686, "ASC", "递增"},
    {1687, "DESC", "递减"},
    {1688, "Default", "默认"},
    {1689, "Incept", "起始信令"},
    {1690, "Inteval", "间隔"},
    {1691, "Random", "随机"},
    {1693, "Batch ChannelEdit", "信道批量编辑"},
    {1694, "&Apply", "应用(&A)"},
    {1695, "&Close", "退出(&C)"},
    {1696, "CH.Name", "信道名称"},
    {1697, "Named by Channel.", "按信道取名"},
};

} // namespace

// Finds the entry for id by binary search and hands both of its texts to pick with lang. An id the
// table lacks gives an empty string rather than a fallback text, so a caller that shows the result
// shows nothing for an unknown number.
std::string text(int id, int lang) {
    // lower_bound returns the first entry whose id is not below the one asked for. For 1206 that
    // is the entry 1206 itself; for 1105 it is 1106, the next larger id.
    const auto it = std::lower_bound(std::begin(table), std::end(table), id,
                                     [](const Entry& e, int key) { return e.id < key; });
    // Past the end (any id above 1697) or on a larger id (1105 landing on 1106), there is no such
    // text.
    if (it == std::end(table) || it->id != id) {
        return {};
    }
    // The choice between the English and the Chinese text is left to pick, given lang as the
    // caller passed it.
    return pick(lang, it->english, it->chinese);
}

} // namespace radio
