#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed corpus of every fuzz target into fuzz/corpus/TARGET/.

Usage: fuzz/make_seeds.py build/bin/Default_144420.dat

Each seed is a small, valid start that the fuzzer mutates: whole data files, settings files
as editors save them, sessions a program holds with the virtual radio, and replies a radio
gives the clone engine (in the operation code of fuzz_clone_engine.cpp).
"""
import os
import sys

img = open(sys.argv[1], 'rb').read()
assert len(img) == 8192
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus')


def seed(target, name, data):
    os.makedirs(os.path.join(here, target), exist_ok=True)
    with open(os.path.join(here, target, name), 'wb') as f:
        f.write(data)


# Data files: the default image, one with every channel byte patterned, one too short.
seed('fuzz_data_file', 'default_image', img)
patterned = bytearray(img)
for a in range(0, 0x0C80):
    patterned[a] = (a * 7 + 3) & 0xFF
seed('fuzz_data_file', 'patterned_channels', bytes(patterned))
seed('fuzz_data_file', 'short', img[:100])

# Settings files.
seed('fuzz_settings', 'shipped',
     open(os.path.join(here, '..', '..', 'resources', 'Radio.INI'), 'rb').read())
seed('fuzz_settings', 'port_name_crlf',
     b"[Setup]\r\nSoftName=Radio Soft\r\nDate =2026-12-16\r\nLang=1\r\nPort=3\r\n"
     b"PortName=/dev/ttyUSB0\r\nComInterval[ms]=20\r\nComRecvCount =40\r\n"
     b"ComSendDelay[ms]=5\r\nComStallTime[ms]=80\r\n")
seed('fuzz_settings', 'bom_and_sections',
     b"\xef\xbb\xbf; comment\n[Other]\nLang=1\n[Setup]\nlang = 1\nPort=\n[Setup]\nPort=4\n")
seed('fuzz_settings', 'utf16', "[Setup]\r\nLang=1\r\nPortName=COM3\r\n".encode('utf-16'))

# The virtual radio: band byte, fault byte (kind, block), then what a program sends.
handshake = bytes([0x02]) + b'PROGRA'


def read(block):
    return bytes([0x52, (block * 16) >> 8, (block * 16) & 0xFF, 16])


def write(block, data):
    return bytes([0x57, (block * 16) >> 8, (block * 16) & 0xFF, 16]) + data


identify = bytes([0x4D, 0x02])
session = (handshake + read(248) + identify + b''.join(read(k) for k in range(4)) +
           write(5, bytes(range(16))) + write(511, bytes(16)) + b'E')
seed('fuzz_virtual_radio', 'read_write_session', bytes([0, 0]) + session)
seed('fuzz_virtual_radio', 'stall_at_2', bytes([3, 3 | (2 << 3)]) + session + handshake +
     read(0) + b'E')
seed('fuzz_virtual_radio', 'no_handshake',
     bytes([1, 0]) + read(0) + bytes([0x57, 0x1F, 0xF8, 0x20]) + bytes(32) + b'E')

# The clone engine: setup bytes, then operations (0 send timer, 1 poll, chunk, acknowledge,
# echo, port fault).
SEND, POLL = bytes([0]), bytes([1])
ACK = bytes([4 | 8])
ECHO = bytes([5 | 8])


def chunk(data, notify):
    assert len(data) < 32
    return bytes([(len(data) << 3) | (3 if notify else 2)]) + data


model = bytes([0x57, 0x0F, 0x80, 16]) + img[0x0F80:0x0F90]
identify_reply = bytes([0x46, 3, 0x21, 0x03, 0, 0x10, 0x02])


def start(mode):
    return (bytes([mode | (3 << 3), 50, 10, 0, 1]) + SEND + ACK + SEND +
            chunk(model[:9], False) + POLL + chunk(model[9:], True) + SEND +
            chunk(identify_reply, True))


ops = start(0)
for k in range(20):
    reply = bytes([0x57, (k * 16) >> 8, (k * 16) & 0xFF, 16]) + img[k * 16:k * 16 + 16]
    ops += SEND + chunk(reply[:8], False) + POLL + POLL + chunk(reply[8:], False) + POLL
seed('fuzz_clone_engine', 'read_in_bursts', ops)
ops = start(1)
for k in range(20):
    ops += SEND + (ECHO if k % 4 == 0 else b'') + ACK
ops += SEND + POLL * 5  # then silence: Retry, then Cancel
seed('fuzz_clone_engine', 'write_then_silence', ops)
seed('fuzz_clone_engine', 'run_of_blocks',
     bytes([0x1A, 0, 5, 0x80 | 5, 3, 2]) + SEND + ACK + SEND + chunk(model, True) + SEND +
     bytes([6 | 8]) + POLL + bytes([6]) + SEND + POLL)


# Copied channels (the exact form of the channel grid's copy): three channels of the default
# image, and one with every flag set.
def channel_form(channels):
    out = b'RPCH' + bytes([1, 0, len(channels) & 0xFF, len(channels) >> 8])
    for n, flags in channels:
        out += img[n * 16:n * 16 + 16] + img[0x1000 + 6 * n:0x1000 + 6 * n + 6] + bytes([flags])
    return out


seed('fuzz_channel_form', 'three_channels', channel_form([(0, 3), (1, 1), (2, 0)]))
seed('fuzz_channel_form', 'one_scanned', channel_form([(199, 3)]))
# Delimited text: a CSV file with quoted separators, quotes and a line break, and a grid's
# clipboard text with quoted blanks and a quote that never closes.
seed('fuzz_delimited_text', 'csv',
     b"Location,Name,Frequency\r\n1,\"A,\"\"B\"\"\",145.500\r\n2,'x',\"two\nlines\"\r\n")
seed('fuzz_delimited_text', 'paste',
     b"CH\tRX Freq\tName\n1\t145.50000\t\" Q \"\n\t\"unclosed\n")
# CSV channel lists: the common layout with our own columns, semicolons with decimal commas and
# quoted fields, and a list in the older layout as another program wrote it.
csv_header = (b"Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
              b"DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,"
              b"RPT2CALL,DVCODE,BusyLock,MuteType,PttId,OptSignal,CallGroup,ScrambleGroup,"
              b"ExtraBits\r\n")
seed('fuzz_channel_csv', 'common_layout', csv_header +
     b"0,\"R,1\",145.650000,-,0.600000,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,High,,,,,,"
     b"BCL,Opt Signal,EOT,DTMF,3,2,C10000F0\r\n"
     b"7,,446.006250,off,0.000000,Cross,88.5,67.0,023,NR,754,DTCS->DTCS,NFM,6.25,S,Low,,,,,,"
     b"Off,Carrier,Off,None,16,Off,00F008F0\r\n")
# Values shown alike travel in the long ExtraBits: busy lock 3, Opt Signal 7, mid power beside
# high, a Decode code the tone list lacks, name bytes the name drops, map bits out of step.
seed('fuzz_channel_csv', 'long_extra_bits', csv_header +
     b"3,AB,145.500000,,0.000000,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,25.00,,High,,,,,,"
     b"BCL,Carrier,Off,None,1,Off,FF0807F0123485082041427BFFFF01\r\n")
seed('fuzz_channel_csv', 'semicolons',
     b"\xef\xbb\xbfLocation;Name;Frequency;Duplex;Offset;Tone;cToneFreq\n"
     b"5;\"X;\"\"Y\"\"\";438,650000;split;431,05;TSQL;123,0\n6;\"two\nlines\";145,5;+;0,6;;\n")
# Every channel, so the fuzzer starts from a list as long as the radio holds; the same as a
# spreadsheet's Unicode text (UTF-16 with its mark, tabs).
rows = b''.join(b"%d,CH%d,%d.%05d,+,0.600000,TSQL,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,"
                b"Low,,,,,,Off,Carrier,Off,None,1,Off,00000000\r\n" %
                (n, n, 136 + n % 38, (n * 1250) % 100000) for n in range(200))
seed('fuzz_channel_csv', 'all_channels', csv_header + rows)
seed('fuzz_channel_csv', 'utf16_tabs',
     (csv_header + rows[:2000]).decode().replace(',', '\t').encode('utf-16'))
seed('fuzz_channel_csv', 'older_layout',
     open(os.path.join(here, '..', '..', 'tests', 'channels', 'data', 'htdualband_noob.csv'),
          'rb').read())
# Documents for apply: parts of what show --json prints, one value of every kind, refusals.
seed('fuzz_config_apply', 'options', b'{"options": {"squelch": "5", "menu": ["STEP", "SQL"], '
     b'"reset_prohibition": true}}')
seed('fuzz_config_apply', 'channels', b'{"band": {"code": 2}, "vfos": [{"rx": "435", "tx": "430"}], '
     b'"channels": [{"channel": 12, "rx": "145.5", "decode": "88.5", "power": "Low", '
     b'"name": "RPT"}, {"channel": 0, "rx": ""}]}')
seed('fuzz_config_apply', 'tables', b'{"fm": {"vfo": "99.95", "channels": ["", null, "88"]}, '
     b'"am": {"vfo": "121.5"}, "dtmf": {"ani": "123", "call_list": [null, "12*#"]}, '
     b'"two_tone": {"decode": [{"tone_a": "1000"}]}, "five_tone": {"entries": '
     b'[{"id": "12345", "standard": "EEA", "name": "ABC"}]}, "fsk": {"id_code": "12*"}}')
seed('fuzz_config_apply', 'all_channels', b'{"channels": [' + b', '.join(
    b'{"channel": %d, "rx": "%d.%05d", "tx": "", "decode": "88.5", "power": "Low", '
    b'"name": "CH%d"}' % (n, 136 + n % 38, (n * 1250) % 100000, n) for n in range(200)) + b']}')
seed('fuzz_config_apply', 'key_twice', b'{"options": {"squelch": "1"}, "options": {}}')
seed('fuzz_config_apply', 'refused', b'{"options": {"squelch": "12"}, "x": [1, {"y": null}]}')
# Per-radio tables: by ESN and by port, values of several sections, a channel's pair.
seed('fuzz_per_radio', 'by_esn', b"esn,/dtmf/ani,/fsk/id_code,/fsk/local_name,/options/beep\r\n"
     b"4711,123,12*,ALPHA,On\r\nESN-2,456,,BRAVO,\r\n,,,,\r\n")
seed('fuzz_per_radio', 'by_port', b"port;/channels/0/rx;/channels/0/tx;/five_tone/entries/0/id\n"
     b"/dev/ttyUSB0;145,5;146,1;12345\n/dev/null;;;\n")
# Reports as the history keeps them.
seed('fuzz_fleet_report', 'write', b'{"operation": "write", "time": "2026-12-17T03:04:05", '
     b'"file": "/home/u/fleet.dat", "radios": [{"port": "/dev/ttyUSB0", "esn": "4711", '
     b'"band": 2, "result": "ok", "blocks_written": 370, "verified": true, '
     b'"seconds": 17.8, "backup": "/home/u/b.dat", "applied": {"/dtmf/ani": "123"}, '
     b'"message": ""}, {"port": "/dev/ttyUSB1", "esn": "", "band": null, "result": "partial", '
     b'"blocks_written": 12, "verified": false, "seconds": 2.5, "backup": null, "applied": {}, '
     b'"message": "The write did not complete"}]}')
seed('fuzz_fleet_report', 'read', b'{"operation": "read", "time": "2026-12-17T03:04:05", '
     b'"file": "/inv", "radios": [{"port": "/dev/ttyUSB3", "esn": "99", "result": "ok", '
     b'"file": "/inv/99.dat"}]}')
