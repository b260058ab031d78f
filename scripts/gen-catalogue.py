#!/usr/bin/env python3
"""Writes the game's catalogue document, assets/catalogue.json.

The catalogue is authored here as tables of platforms, chips and product lines, and expanded into
item records in the stored (general JSON) form: every field of every record, in declaration order,
enums as numbers, floats in the shortest text that reads back to the same single-precision value.
One entry per line keeps the file reviewable.

Deterministic: the only randomness is a fixed-seed generator used for small variations (ratings).
Run:  python3 scripts/gen-catalogue.py [--size N] [output-path]
  --size N  writes every list N times over (the copies' models, or versions for systems and
            programs, numbered "#2" .. "#N"): a larger document of the same shape, for measuring
            the catalogue's load. The shipped document is --size 1.
"""
import json
import os
import random
import struct
import sys
from copy import deepcopy

SEED = 20190601
rng = random.Random(SEED)

# ---- enum numbers (the stored values) -------------------------------------------------------------

RARITY = {"Ancient": 0, "Normal": 1, "Rare": 2, "UnReal": 3, "Exclusive": 4, "Santa": 5, "Innovation": 6}
PURPOSE = {"Games": 0, "Work": 1, "Mining": 2}
SOCKET = {n: i for i, n in enumerate([
    "LGA775", "LGA1150", "LGA1151", "LGA1151v2", "LGA1155", "LGA1156", "LGA1356", "LGA1366", "LGA2011",
    "LGA2011_3", "LGA2066", "LGA3647", "AM1", "AM2", "AM3", "AM3_PLUS", "AM4", "FM1", "FM2", "FM2_PLUS",
    "TR4"])}
CHIPSET = {n: i for i, n in enumerate([
    "AMD760G", "AMD770", "AMD880G", "AMD970", "AMDA68H", "AMDA70M", "AMDA75", "AMDA78", "AMDA88",
    "AMDA88X", "AMDA320", "AMDB350", "AMDB450", "AMDX370", "AMDX399", "AMDX470", "INTELB75", "INTELB150",
    "INTELB250", "INTELB360", "INTELB365", "INTELC232", "INTELC236", "INTELC242", "INTELC422", "INTELC621",
    "INTELG41", "INTELH61", "INTELH81", "INTELH110", "INTELH170", "INTELH270", "INTELH310", "INTELH370",
    "INTELP55", "INTELQ270", "INTEL370", "INTELX79", "INTELX99", "INTELX299", "INTELZ87", "INTELZ97",
    "INTELZ170", "INTELZ270", "INTELZ370", "INTELZ390", "INTELC612"])}
FF = {"FF_1_8": 0, "FF_2_5": 1, "FF_3_5": 2, "FF_M2": 3, "FF_ATX": 4, "FF_MICRO_ATX": 5, "FF_MINI_ATX": 6,
      "FF_EATX": 7, "FF_MINI_ITX": 8}
CINTERFACE = {"PCIEx4_3_0": 6, "M2": 12, "SATA": 13}
IGPU = {"none": 0, "HD510": 1, "HD530": 2, "HD610": 3, "HD630": 4, "UHD610": 5, "UHD630": 6, "R5": 7,
        "R7": 8, "RXVega": 9}
MBPOWER = {"MBP_20": 0, "MBP_20_4": 1, "MBP_24": 2}
CPUPOWER = {"CPUP_4": 0, "CPUP_4_4": 1, "CPUP_8": 2, "CPUP_8_8": 3}
VCPOWER = {"None": 0, "VC6": 1, "VC8": 2, "VC8_8": 3}
COOLERTYPE = {"BoxCooler": 0, "WaterCooler": 1}
GMTYPE = {"GDDR2": 0, "GDDR3": 1, "GDDR4": 2, "GDDR5": 3, "GDDR5X": 4, "GDDR6": 5}
SSDMEM = {"TLC": 0, "MLC": 1, "SLC": 2, "V_NAND": 3}
ARC = {"X86": 0, "X64": 1}
LIC = {"M1": 0, "M3": 1, "M6": 2, "Y1": 3, "Y2": 4, "Y4": 5, "INFINITY": 6}
RAMTYPE = {"DDR2": 0, "DDR3": 1, "DDR4": 2, "DDR2_3": 3, "DDR3_4": 4}
UNIT = {"Kb": 0, "Mb": 1, "Gb": 2, "Tb": 3}

# The makers of the game: every one of them runs a shop, so every one has hardware here.
MAKERS = ["GIGABATE", "ASROOK", "AVIDIA", "ASOS", "NSI", "COOLERMOSTER", "RMD", "GODRAM", "INTOL", "SGATE",
          "ZALMVN", "DEEPCOL", "SAMSANG", "HVPERX", "AEROCOL", "NZXN", "DW"]

# Looks per kind: iconIndex picks the icon and the model in the item card's 3D view, prefabIndex the
# room / shop model. Kept small so the authored model lists can hold them all.
ICON_LOOKS = 8
PREFAB_MODELS = 4


class Float(float):
    """A float field: written as single precision, shortest text, whole numbers with '.0'."""


def f32(x):
    return struct.unpack("<f", struct.pack("<f", float(x)))[0]


def float_text(x):
    v = f32(x)
    for digits in range(1, 10):
        s = "%.*g" % (digits, v)
        if f32(float(s)) == v:
            break
    return repr(float(s))


def dump(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, Float):
        return float_text(v)
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        raise TypeError("untyped float %r: mark float fields with F()" % v)
    if isinstance(v, str):
        return json.dumps(v, ensure_ascii=False)
    if isinstance(v, list):
        return "[" + ",".join(dump(e) for e in v) + "]"
    if isinstance(v, dict):
        return "{" + ",".join(json.dumps(k) + ":" + dump(e) for k, e in v.items()) + "}"
    raise TypeError(type(v))


def F(x):
    return Float(x)


def size(amount, unit):
    return {"size": F(amount), "unit": UNIT[unit]}


def gb(amount):
    return size(amount, "Gb")


def mb(amount):
    return size(amount, "Mb")


def rating(base):
    # Stars from 0 to 5 in tenths, a little spread around the line's base.
    return F(round(min(5.0, max(0.5, base + rng.uniform(-0.3, 0.3))), 1))


def price(x):
    # Shop prices end in .99 (or are whole for the very cheap).
    x = float(x)
    if x < 10:
        return F(round(x, 2))
    return F(int(x) + 0.99)


# ---- the stored records, field by field in declaration order --------------------------------------

FIELDS = {
    "PCCase": ["hwHash", "prefabIndex", "iconIndex", "colorIndex", "rarity", "rating", "factoryPrice", "wear",
               "manufacturer", "model", "suppff", "integratedPS", "ps", "color"],
    "MotherBoard": ["hwHash", "prefabIndex", "iconIndex", "purpose", "rarity", "rating", "factoryPrice", "wear",
                    "manufacturer", "model", "socket", "ff", "ramType", "maxSizeRAM", "slots", "mbPower",
                    "cpuPower", "chipset", "countRAM", "maxFreqRAM", "sataC", "M2C", "SLI_CF", "RAID"],
    "CPU": ["hwHash", "prefabIndex", "iconIndex", "purpose", "rarity", "rating", "factoryPrice", "wear",
            "manufacturer", "model", "countOfCores", "countOfThreads", "socket", "frequency",
            "frequency_turboBoost", "lithography", "l1Cache", "TDP", "maxTemperature", "supportedRAM",
            "maxSupportedMemorySize", "maxSupportedDDR2Frequency", "maxSupportedDDR3Frequency",
            "maxSupportedDDR4Frequency", "countRAMChannels", "integratedGPU", "thermalGrease",
            "thermalGreaseArea"],
    "RAM": ["hwHash", "prefabIndex", "iconIndex", "rarity", "rating", "factoryPrice", "wear", "manufacturer",
            "model", "ramType", "sizeOfRAM", "frequencyOfRAM", "FSB", "voltage", "timings"],
    "VideoCard": ["hwHash", "prefabIndex", "iconIndex", "purpose", "rarity", "rating", "factoryPrice", "wear",
                  "manufacturer", "model", "chipManufacturer", "coreFrequency", "memoryFrequency", "gmType",
                  "memorySize", "MBWidth", "vcPower", "power"],
    "HDD": ["hwHash", "prefabIndex", "iconIndex", "rarity", "rating", "factoryPrice", "wear", "manufacturer",
            "model", "cInterface", "size", "formFactor", "RPMSpindle"],
    "SSD": ["hwHash", "prefabIndex", "iconIndex", "rarity", "rating", "factoryPrice", "wear", "manufacturer",
            "model", "cInterface", "size", "ssdMemoryType", "formFactor"],
    "PowerSupply": ["hwHash", "prefabIndex", "iconIndex", "rarity", "rating", "factoryPrice", "wear",
                    "manufacturer", "model", "power", "mbPower", "cpuPower", "countOfSATA", "countOfMolex",
                    "countOfPCIE_6_2", "overVP", "shortCP"],
    "Cooler": ["hwHash", "prefabIndex", "iconIndex", "rarity", "rating", "factoryPrice", "wear", "manufacturer",
               "model", "coolerType", "maxCoolTDP", "suppSockets"],
    "ThermalGrease": ["hwHash", "prefabIndex", "iconIndex", "rarity", "rating", "factoryPrice", "wear",
                      "manufacturer", "model", "thermCond"],
    "OS": ["hwHash", "iconIndex", "rarity", "rating", "factoryPrice", "osName", "version", "arc", "licDuration"],
    "OSProgram": ["hwHash", "iconIndex", "rarity", "rating", "factoryPrice", "programName", "version",
                  "licDuration"],
}


def record(kind, **values):
    missing = [f for f in FIELDS[kind] if f not in values]
    extra = [f for f in values if f not in FIELDS[kind]]
    if missing or extra:
        raise ValueError("%s: missing %s, unknown %s" % (kind, missing, extra))
    return {f: values[f] for f in FIELDS[kind]}


_looks = {}


def looks(kind, maker):
    # Icons and models cycle per kind and maker, so one maker's parts look alike but not identical.
    n = _looks.get((kind, maker), 0)
    _looks[(kind, maker)] = n + 1
    base = sum(map(ord, maker))
    return (base + n) % PREFAB_MODELS, (base + n) % ICON_LOOKS


def hw_head(kind, maker, model, rarity_name, stars, cost, purpose=None):
    prefab, icon = looks(kind, maker)
    head = {"hwHash": "", "prefabIndex": prefab, "iconIndex": icon}
    if purpose is not None:
        head["purpose"] = PURPOSE[purpose]
    head.update({"rarity": RARITY[rarity_name], "rating": rating(stars), "factoryPrice": price(cost),
                 "wear": F(100), "manufacturer": maker, "model": model})
    return head


def empty_record(kind):
    # Every field at its zero value: the record a CPU holds while no paste is spread, or the supply of a
    # case that ships without one.
    zero = {"hwHash": "", "prefabIndex": 0, "iconIndex": 0, "rarity": 0, "rating": F(0), "factoryPrice": F(0),
            "wear": F(0), "manufacturer": "", "model": ""}
    if kind == "ThermalGrease":
        return record(kind, **zero, thermCond=F(0))
    if kind == "PowerSupply":
        return record(kind, **zero, power=0, mbPower=0, cpuPower=0, countOfSATA=0, countOfMolex=0,
                      countOfPCIE_6_2=0, overVP=False, shortCP=False)
    raise ValueError(kind)


# ---- processors --------------------------------------------------------------------------------------
# Platform facts shared by a family, then one row per model:
#   (model, cores, threads, base MHz, turbo MHz, nm, cache MB, TDP W, iGPU, price $, rarity, stars[, extra])

CPU_FAMILIES = [
    # INTOL, oldest first
    dict(maker="INTOL", socket="LGA775", ram="DDR2_3", mem=8, ddr=(800, 1333, 0), ch=2, temp=71.4, rows=[
        ("Axion 2-220", 2, 2, 1800, 1800, 65, 1, 65, "none", 24, "Ancient", 2.2),
        ("Axion 2-260", 2, 2, 2600, 2600, 45, 2, 65, "none", 34, "Ancient", 2.6),
        ("Axion 2-330", 2, 2, 3000, 3000, 45, 6, 65, "none", 52, "Ancient", 3.0),
        ("Axion 4-640", 4, 4, 2400, 2400, 65, 8, 95, "none", 68, "Ancient", 3.1),
        ("Axion 4-690", 4, 4, 2830, 2830, 45, 12, 95, "none", 96, "Normal", 3.4, dict(mem=16)),
    ]),
    dict(maker="INTOL", socket="LGA1156", ram="DDR3", mem=16, ddr=(0, 1333, 0), ch=2, temp=72.7, rows=[
        ("Vantix 3-130", 2, 4, 2930, 2930, 32, 4, 73, "none", 62, "Ancient", 2.9),
        ("Vantix 5-150", 4, 4, 2660, 3200, 45, 8, 95, "none", 88, "Ancient", 3.2),
        ("Vantix 7-170", 4, 8, 2930, 3600, 45, 8, 95, "none", 118, "Normal", 3.5),
    ]),
    dict(maker="INTOL", socket="LGA1155", ram="DDR3", mem=32, ddr=(0, 1600, 0), ch=2, temp=72.6, rows=[
        ("Axion G-210", 2, 2, 2800, 2800, 32, 3, 65, "none", 42, "Ancient", 2.7, dict(ddr=(0, 1333, 0))),
        ("Vantix 3-220", 2, 4, 3100, 3100, 32, 3, 65, "none", 74, "Normal", 3.1, dict(ddr=(0, 1333, 0))),
        ("Vantix 5-250", 4, 4, 3300, 3700, 32, 6, 95, "none", 112, "Normal", 3.6, dict(ddr=(0, 1333, 0))),
        ("Vantix 7-270K", 4, 8, 3400, 3800, 32, 8, 95, "none", 164, "Normal", 4.0, dict(ddr=(0, 1333, 0))),
        ("Vantix 5-350", 4, 4, 3200, 3600, 22, 6, 77, "none", 128, "Normal", 3.7),
        ("Vantix 7-370K", 4, 8, 3500, 3900, 22, 8, 77, "none", 186, "Rare", 4.2),
    ]),
    dict(maker="INTOL", socket="LGA1150", ram="DDR3", mem=32, ddr=(0, 1600, 0), ch=2, temp=72.7, rows=[
        ("Axion G-420", 2, 2, 3200, 3200, 22, 3, 54, "none", 48, "Normal", 2.9),
        ("Vantix 3-430", 2, 4, 3600, 3600, 22, 4, 54, "none", 92, "Normal", 3.3),
        ("Vantix 5-450", 4, 4, 3200, 3600, 22, 6, 84, "none", 138, "Normal", 3.7),
        ("Vantix 5-460K", 4, 4, 3500, 3900, 22, 6, 88, "none", 168, "Normal", 3.9),
        ("Vantix 7-470", 4, 8, 3600, 4000, 22, 8, 84, "none", 212, "Rare", 4.1),
        ("Vantix 7-490K", 4, 8, 4000, 4400, 22, 8, 88, "none", 248, "Rare", 4.5),
    ]),
    dict(maker="INTOL", socket="LGA2011", ram="DDR3", mem=64, ddr=(0, 1866, 0), ch=4, temp=66.8, rows=[
        ("Paragon 7-380", 6, 12, 3200, 3800, 32, 12, 130, "none", 318, "Normal", 3.9),
        ("Paragon 7-390X", 6, 12, 3600, 4000, 32, 15, 150, "none", 548, "Rare", 4.3),
    ]),
    dict(maker="INTOL", socket="LGA1151", ram="DDR3_4", mem=64, ddr=(0, 1600, 2133), ch=2, temp=100, rows=[
        ("Axion G-610", 2, 2, 3700, 3700, 14, 3, 51, "HD510", 58, "Normal", 3.0),
        ("Vantix 3-630", 2, 4, 3700, 3700, 14, 3, 51, "HD530", 112, "Normal", 3.4),
        ("Vantix 5-640", 4, 4, 2700, 3500, 14, 6, 65, "HD530", 178, "Normal", 3.8),
        ("Vantix 5-660K", 4, 4, 3500, 3900, 14, 6, 91, "HD530", 228, "Normal", 4.0),
        ("Vantix 7-670", 4, 8, 3400, 4000, 14, 8, 65, "HD530", 298, "Rare", 4.2),
        ("Vantix 7-670K", 4, 8, 4000, 4200, 14, 8, 91, "HD530", 338, "Rare", 4.4),
        ("Axion G-710", 2, 2, 3700, 3700, 14, 3, 51, "HD610", 62, "Normal", 3.1, dict(ddr=(0, 1600, 2400))),
        ("Vantix 3-730", 2, 4, 3900, 3900, 14, 3, 51, "HD630", 118, "Normal", 3.5, dict(ddr=(0, 1600, 2400))),
        ("Vantix 5-750", 4, 4, 3400, 3800, 14, 6, 65, "HD630", 188, "Normal", 3.9, dict(ddr=(0, 1600, 2400))),
        ("Vantix 5-760K", 4, 4, 3800, 4200, 14, 6, 91, "HD630", 238, "Rare", 4.1, dict(ddr=(0, 1600, 2400))),
        ("Vantix 7-770K", 4, 8, 4200, 4500, 14, 8, 91, "HD630", 348, "Rare", 4.6, dict(ddr=(0, 1600, 2400))),
        ("Citadel S3-612", 4, 8, 3400, 3800, 14, 8, 80, "none", 268, "Rare", 4.0,
         dict(purpose="Work", ddr=(0, 1600, 2133))),
        ("Citadel S3-645", 4, 8, 3600, 4000, 14, 8, 72, "HD630", 348, "Rare", 4.2,
         dict(purpose="Work", ddr=(0, 1600, 2400))),
    ]),
    dict(maker="INTOL", socket="LGA1151v2", ram="DDR4", mem=64, ddr=(0, 0, 2666), ch=2, temp=100, rows=[
        ("Axion G-810", 2, 4, 3700, 3700, 14, 4, 54, "UHD610", 72, "Normal", 3.3, dict(ddr=(0, 0, 2400))),
        ("Vantix 3-810", 4, 4, 3600, 3600, 14, 6, 65, "UHD630", 122, "Normal", 3.6, dict(ddr=(0, 0, 2400))),
        ("Vantix 5-840", 6, 6, 2800, 4000, 14, 9, 65, "UHD630", 188, "Normal", 4.1),
        ("Vantix 5-860K", 6, 6, 3600, 4300, 14, 9, 95, "UHD630", 258, "Rare", 4.3),
        ("Vantix 7-870", 6, 12, 3200, 4600, 14, 12, 65, "UHD630", 318, "Rare", 4.4),
        ("Vantix 7-870K", 6, 12, 3700, 4700, 14, 12, 95, "UHD630", 368, "Rare", 4.6),
        ("Vantix 5-940F", 6, 6, 2900, 4100, 14, 9, 65, "none", 158, "Normal", 4.0, dict(mem=128)),
        ("Vantix 7-970K", 8, 8, 3600, 4900, 14, 12, 95, "UHD630", 398, "Rare", 4.7, dict(mem=128)),
        ("Vantix 9-990K", 8, 16, 3600, 5000, 14, 16, 95, "UHD630", 498, "UnReal", 4.9, dict(mem=128)),
        ("Citadel S2-218", 6, 12, 3800, 4700, 14, 12, 95, "UHD630", 468, "Rare", 4.3,
         dict(purpose="Work", mem=128)),
        ("Vantix 9-990K Gold Edition", 8, 16, 4000, 5200, 14, 16, 127, "UHD630", 1199, "Exclusive", 5.0,
         dict(mem=128)),
        ("Vantix Photon X", 10, 20, 4500, 5500, 10, 20, 125, "UHD630", 1499, "Innovation", 5.0,
         dict(mem=128, ddr=(0, 0, 3200))),
    ]),
    dict(maker="INTOL", socket="LGA2011_3", ram="DDR4", mem=128, ddr=(0, 0, 2133), ch=4, temp=76.8, rows=[
        ("Paragon 7-580K", 6, 12, 3300, 3600, 22, 15, 140, "none", 388, "Rare", 4.1),
        ("Paragon 7-596X", 8, 16, 3000, 3500, 22, 20, 140, "none", 998, "Rare", 4.4),
        ("Paragon 7-695X", 10, 20, 3000, 3500, 14, 25, 140, "none", 1648, "UnReal", 4.6, dict(ddr=(0, 0, 2400))),
        ("Citadel S5-426", 12, 24, 2200, 2900, 14, 30, 105, "none", 1199, "Rare", 4.2,
         dict(purpose="Work", mem=768, ddr=(0, 0, 2400))),
        ("Citadel S5-448", 22, 44, 2200, 3600, 14, 55, 145, "none", 3199, "UnReal", 4.7,
         dict(purpose="Work", mem=768, ddr=(0, 0, 2400))),
    ]),
    dict(maker="INTOL", socket="LGA2066", ram="DDR4", mem=128, ddr=(0, 0, 2666), ch=4, temp=84, rows=[
        ("Paragon 7-780X", 6, 12, 3500, 4000, 14, 8, 140, "none", 378, "Rare", 4.2),
        ("Paragon 9-790X", 10, 20, 3300, 4300, 14, 14, 140, "none", 989, "Rare", 4.5),
        ("Paragon 9-798XE", 18, 36, 2600, 4400, 14, 25, 165, "none", 1989, "UnReal", 4.8),
        ("Paragon 9-990XE", 18, 36, 3000, 4500, 14, 25, 165, "none", 1979, "UnReal", 4.9, dict(mem=256)),
        ("Vantix Quantum Q-1", 24, 48, 4000, 5200, 10, 33, 180, "none", 2999, "Innovation", 5.0,
         dict(mem=256, ddr=(0, 0, 3200))),
    ]),
    dict(maker="INTOL", socket="LGA3647", ram="DDR4", mem=768, ddr=(0, 0, 2666), ch=6, temp=84, rows=[
        ("Citadel G6-20", 20, 40, 2400, 3700, 14, 27, 150, "none", 2299, "Rare", 4.3, dict(purpose="Work")),
        ("Citadel P8-28", 28, 56, 2500, 3800, 14, 38, 205, "none", 4999, "UnReal", 4.8, dict(purpose="Work")),
    ]),
    # RMD
    dict(maker="RMD", socket="AM2", ram="DDR2", mem=8, ddr=(1066, 0, 0), ch=2, temp=70, rows=[
        ("Falcon Duo 380", 2, 2, 2000, 2000, 90, 1, 65, "none", 28, "Ancient", 2.3, dict(ddr=(800, 0, 0))),
        ("Falcon Duo 500", 2, 2, 2600, 2600, 65, 1, 65, "none", 36, "Ancient", 2.6),
        ("Falcon Trio 845", 3, 3, 2100, 2100, 65, 2, 95, "none", 48, "Ancient", 2.8),
        ("Falcon Quad 965", 4, 4, 2300, 2300, 65, 2, 95, "none", 62, "Ancient", 3.0),
    ]),
    dict(maker="RMD", socket="AM3", ram="DDR2_3", mem=16, ddr=(1066, 1333, 0), ch=2, temp=71, rows=[
        ("Falcon II Duo 555", 2, 2, 3200, 3200, 45, 7, 80, "none", 58, "Ancient", 2.9),
        ("Falcon II Quad 640", 4, 4, 3000, 3000, 45, 2, 95, "none", 82, "Ancient", 3.2),
        ("Falcon II Hexa 1100", 6, 6, 3300, 3700, 45, 9, 125, "none", 148, "Normal", 3.6),
    ]),
    dict(maker="RMD", socket="AM3_PLUS", ram="DDR3", mem=32, ddr=(0, 1866, 0), ch=2, temp=61, rows=[
        ("Maelstrom 4-410", 4, 4, 3600, 3900, 32, 8, 95, "none", 92, "Normal", 3.2),
        ("Maelstrom 6-630", 6, 6, 3500, 4100, 32, 8, 125, "none", 118, "Normal", 3.5),
        ("Maelstrom 8-830", 8, 8, 4000, 4200, 32, 8, 125, "none", 168, "Normal", 3.8),
        ("Maelstrom 8-950", 8, 8, 4700, 5000, 32, 8, 220, "none", 248, "Rare", 4.0),
        ("Maelstrom 8-990 Black Gold", 8, 8, 5000, 5300, 32, 8, 220, "none", 799, "Exclusive", 4.6),
    ]),
    dict(maker="RMD", socket="FM1", ram="DDR3", mem=32, ddr=(0, 1866, 0), ch=2, temp=70, rows=[
        ("Unio A4-310", 2, 2, 2500, 2500, 32, 1, 65, "R5", 44, "Ancient", 2.6),
        ("Unio A6-350", 4, 4, 2600, 2600, 32, 4, 100, "R5", 62, "Ancient", 2.9),
        ("Unio A8-380", 4, 4, 2900, 2900, 32, 4, 100, "R5", 78, "Ancient", 3.1),
    ]),
    dict(maker="RMD", socket="FM2", ram="DDR3", mem=64, ddr=(0, 1866, 0), ch=2, temp=70, rows=[
        ("Unio A6-540", 2, 2, 3600, 3800, 32, 1, 65, "R5", 58, "Normal", 2.9),
        ("Unio A10-580K", 4, 4, 3800, 4200, 32, 4, 100, "R7", 118, "Normal", 3.5),
    ]),
    dict(maker="RMD", socket="FM2_PLUS", ram="DDR3", mem=64, ddr=(0, 2133, 0), ch=2, temp=72, rows=[
        ("Unio A8-760", 4, 4, 3100, 3800, 28, 4, 65, "R7", 88, "Normal", 3.3),
        ("Unio A10-785K", 4, 4, 3700, 4000, 28, 4, 95, "R7", 128, "Normal", 3.7),
        ("Unio Core 860", 4, 4, 3700, 4000, 28, 4, 95, "none", 72, "Normal", 3.4),
    ]),
    dict(maker="RMD", socket="AM4", ram="DDR4", mem=64, ddr=(0, 0, 2666), ch=2, temp=95, rows=[
        ("Aether Lite 200G", 2, 4, 3200, 3200, 14, 5, 35, "RXVega", 54, "Normal", 3.2),
        ("Aether 3-120", 4, 4, 3100, 3400, 14, 8, 65, "none", 104, "Normal", 3.5),
        ("Aether 3-220G", 4, 4, 3600, 3700, 14, 6, 65, "RXVega", 98, "Normal", 3.6),
        ("Aether 5-140", 6, 12, 3200, 3600, 14, 19, 65, "none", 188, "Normal", 4.1),
        ("Aether 5-260G", 4, 8, 3600, 3900, 14, 6, 65, "RXVega", 158, "Normal", 4.0),
        ("Aether 5-260X", 6, 12, 3600, 4200, 12, 19, 95, "none", 228, "Rare", 4.4,
         dict(ddr=(0, 0, 2933))),
        ("Aether 7-170", 8, 16, 3000, 3700, 14, 20, 65, "none", 298, "Rare", 4.4),
        ("Aether 7-270X", 8, 16, 3700, 4300, 12, 20, 105, "none", 328, "Rare", 4.6, dict(ddr=(0, 0, 2933))),
        ("Aether 7-270X Gold Edition", 8, 16, 4000, 4600, 12, 20, 105, "none", 999, "Exclusive", 5.0,
         dict(ddr=(0, 0, 2933))),
        ("Aether Helios", 16, 32, 4000, 4900, 7, 72, 105, "RXVega", 1299, "Innovation", 5.0,
         dict(mem=128, ddr=(0, 0, 3200))),
    ]),
    dict(maker="RMD", socket="TR4", ram="DDR4", mem=128, ddr=(0, 0, 2666), ch=4, temp=68, rows=[
        ("Aether Titan 908", 8, 16, 3800, 4000, 14, 20, 180, "none", 448, "Rare", 4.2),
        ("Aether Titan 916", 16, 32, 3400, 4000, 14, 40, 180, "none", 898, "Rare", 4.6),
        ("Aether Titan 932", 32, 64, 3000, 4200, 12, 80, 250, "none", 1798, "UnReal", 4.9,
         dict(ddr=(0, 0, 2933))),
    ]),
]


def build_cpus():
    out = []
    for fam in CPU_FAMILIES:
        for row in fam["rows"]:
            model, cores, threads, freq, turbo, nm, cache, tdp, igpu, cost, rar, stars = row[:12]
            extra = row[12] if len(row) > 12 else {}
            p = dict(fam)
            p.update(extra)
            d2, d3, d4 = p["ddr"]
            obj = record(
                "CPU", **hw_head("CPU", p["maker"], model, rar, stars, cost, p.get("purpose", "Games")),
                countOfCores=cores, countOfThreads=threads, socket=SOCKET[p["socket"]], frequency=freq,
                frequency_turboBoost=turbo, lithography=nm, l1Cache=mb(cache), TDP=tdp,
                maxTemperature=F(p["temp"]), supportedRAM={"value": RAMTYPE[p["ram"]]},
                maxSupportedMemorySize=gb(p["mem"]), maxSupportedDDR2Frequency=F(d2),
                maxSupportedDDR3Frequency=F(d3), maxSupportedDDR4Frequency=F(d4), countRAMChannels=p["ch"],
                integratedGPU=IGPU[igpu], thermalGrease=empty_record("ThermalGrease"),
                thermalGreaseArea=F(0))
            out.append(obj)
    return out


# ---- motherboards ------------------------------------------------------------------------------------
# Chipset facts: socket, memory type, memory limit (GB), memory clock limit (MHz), M.2 slots at most,
# processor power connector of its better boards, and what a board on it is for.
CHIPSETS = {
    "INTELG41": dict(socket="LGA775", ram="DDR2", mem=8, freq=800, m2=0, cpu="CPUP_4"),
    "AMD760G": dict(socket="AM2", ram="DDR2", mem=8, freq=800, m2=0, cpu="CPUP_4"),
    "AMD770": dict(socket="AM2", ram="DDR2", mem=8, freq=1066, m2=0, cpu="CPUP_4"),
    "AMD880G": dict(socket="AM3", ram="DDR3", mem=16, freq=1333, m2=0, cpu="CPUP_4"),
    "INTELP55": dict(socket="LGA1156", ram="DDR3", mem=16, freq=1600, m2=0, cpu="CPUP_8"),
    "INTELH61": dict(socket="LGA1155", ram="DDR3", mem=16, freq=1333, m2=0, cpu="CPUP_4"),
    "INTELB75": dict(socket="LGA1155", ram="DDR3", mem=32, freq=1600, m2=0, cpu="CPUP_8"),
    "INTELH81": dict(socket="LGA1150", ram="DDR3", mem=16, freq=1600, m2=0, cpu="CPUP_4"),
    "INTELZ87": dict(socket="LGA1150", ram="DDR3", mem=32, freq=2933, m2=0, cpu="CPUP_8"),
    "INTELZ97": dict(socket="LGA1150", ram="DDR3", mem=32, freq=3200, m2=1, cpu="CPUP_8"),
    "AMDA70M": dict(socket="FM1", ram="DDR3", mem=32, freq=1866, m2=0, cpu="CPUP_4"),
    "AMDA75": dict(socket="FM1", ram="DDR3", mem=32, freq=1866, m2=0, cpu="CPUP_4_4"),
    "AMDA78": dict(socket="FM2", ram="DDR3", mem=64, freq=2133, m2=0, cpu="CPUP_4_4"),
    "AMDA68H": dict(socket="FM2_PLUS", ram="DDR3", mem=32, freq=1866, m2=0, cpu="CPUP_4"),
    "AMDA88": dict(socket="FM2_PLUS", ram="DDR3", mem=64, freq=2133, m2=0, cpu="CPUP_4_4"),
    "AMDA88X": dict(socket="FM2_PLUS", ram="DDR3", mem=64, freq=2400, m2=1, cpu="CPUP_8"),
    "AMD970": dict(socket="AM3_PLUS", ram="DDR3", mem=32, freq=2133, m2=0, cpu="CPUP_8"),
    "INTELX79": dict(socket="LGA2011", ram="DDR3", mem=64, freq=2400, m2=0, cpu="CPUP_8"),
    "INTELH110": dict(socket="LGA1151", ram="DDR4", mem=32, freq=2133, m2=0, cpu="CPUP_4"),
    "INTELB150": dict(socket="LGA1151", ram="DDR4", mem=64, freq=2133, m2=1, cpu="CPUP_8"),
    "INTELH170": dict(socket="LGA1151", ram="DDR4", mem=64, freq=2133, m2=1, cpu="CPUP_8"),
    "INTELZ170": dict(socket="LGA1151", ram="DDR4", mem=64, freq=3466, m2=2, cpu="CPUP_8"),
    "INTELB250": dict(socket="LGA1151", ram="DDR4", mem=64, freq=2400, m2=1, cpu="CPUP_8"),
    "INTELH270": dict(socket="LGA1151", ram="DDR4", mem=64, freq=2400, m2=2, cpu="CPUP_8"),
    "INTELZ270": dict(socket="LGA1151", ram="DDR4", mem=64, freq=3866, m2=2, cpu="CPUP_8"),
    "INTELQ270": dict(socket="LGA1151", ram="DDR4", mem=64, freq=2400, m2=1, cpu="CPUP_8", purpose="Work"),
    "INTELC232": dict(socket="LGA1151", ram="DDR4", mem=64, freq=2133, m2=1, cpu="CPUP_8", purpose="Work"),
    "INTELC236": dict(socket="LGA1151", ram="DDR4", mem=64, freq=2400, m2=2, cpu="CPUP_8", purpose="Work"),
    "INTELH310": dict(socket="LGA1151v2", ram="DDR4", mem=32, freq=2666, m2=0, cpu="CPUP_4"),
    "INTELB360": dict(socket="LGA1151v2", ram="DDR4", mem=64, freq=2666, m2=1, cpu="CPUP_8"),
    "INTELB365": dict(socket="LGA1151v2", ram="DDR4", mem=64, freq=2666, m2=2, cpu="CPUP_8"),
    "INTELH370": dict(socket="LGA1151v2", ram="DDR4", mem=64, freq=2666, m2=2, cpu="CPUP_8"),
    "INTEL370": dict(socket="LGA1151v2", ram="DDR4", mem=32, freq=2666, m2=1, cpu="CPUP_4_4"),
    "INTELZ370": dict(socket="LGA1151v2", ram="DDR4", mem=64, freq=4000, m2=2, cpu="CPUP_8"),
    "INTELZ390": dict(socket="LGA1151v2", ram="DDR4", mem=128, freq=4266, m2=3, cpu="CPUP_8_8"),
    "INTELC242": dict(socket="LGA1151v2", ram="DDR4", mem=128, freq=2666, m2=2, cpu="CPUP_8", purpose="Work"),
    "INTELX99": dict(socket="LGA2011_3", ram="DDR4", mem=128, freq=3333, m2=2, cpu="CPUP_8_8"),
    "INTELC612": dict(socket="LGA2011_3", ram="DDR4", mem=512, freq=2400, m2=1, cpu="CPUP_8_8", purpose="Work"),
    "INTELX299": dict(socket="LGA2066", ram="DDR4", mem=128, freq=4200, m2=3, cpu="CPUP_8_8"),
    "INTELC422": dict(socket="LGA2066", ram="DDR4", mem=512, freq=2666, m2=2, cpu="CPUP_8_8", purpose="Work"),
    "INTELC621": dict(socket="LGA3647", ram="DDR4", mem=768, freq=2666, m2=2, cpu="CPUP_8_8", purpose="Work"),
    "AMDA320": dict(socket="AM4", ram="DDR4", mem=32, freq=2666, m2=1, cpu="CPUP_4_4"),
    "AMDB350": dict(socket="AM4", ram="DDR4", mem=64, freq=3200, m2=1, cpu="CPUP_8"),
    "AMDB450": dict(socket="AM4", ram="DDR4", mem=64, freq=3466, m2=2, cpu="CPUP_8"),
    "AMDX370": dict(socket="AM4", ram="DDR4", mem=64, freq=3600, m2=2, cpu="CPUP_8"),
    "AMDX470": dict(socket="AM4", ram="DDR4", mem=64, freq=4000, m2=2, cpu="CPUP_8_8"),
    "AMDX399": dict(socket="TR4", ram="DDR4", mem=128, freq=3600, m2=3, cpu="CPUP_8_8"),
}

# What a board of each class offers: memory slots, x16 slots, SATA ports, M.2 slots, SLI, RAID.
TIERS = {
    "entry": dict(ram=2, pcie=1, sata=4, m2=0, sli=False, raid=False),
    "basic": dict(ram=4, pcie=1, sata=4, m2=1, sli=False, raid=False),
    "mid": dict(ram=4, pcie=2, sata=6, m2=1, sli=False, raid=True),
    "high": dict(ram=4, pcie=3, sata=6, m2=2, sli=True, raid=True),
    "hedt": dict(ram=8, pcie=4, sata=8, m2=2, sli=True, raid=True),
    "server": dict(ram=12, pcie=4, sata=10, m2=2, sli=False, raid=True),
    "mining": dict(ram=2, pcie=6, sata=4, m2=0, sli=False, raid=False, purpose="Mining"),
}

FF_SUFFIX = {"FF_ATX": "", "FF_MICRO_ATX": "M", "FF_MINI_ITX": "I", "FF_EATX": "", "FF_MINI_ATX": ""}

# (chipset, maker, line name, form factor, class, rarity, price $, stars[, extra])
BOARDS = [
    ("INTELG41", "GIGABATE", "Volt", "FF_MICRO_ATX", "entry", "Ancient", 38, 2.6, dict(mb="MBP_20_4")),
    ("INTELG41", "ASROOK", "Anvil", "FF_MICRO_ATX", "entry", "Ancient", 34, 2.4),
    ("INTELG41", "ASROOK", "Anvil DDR3", "FF_MICRO_ATX", "entry", "Ancient", 39, 2.7,
     dict(ram="DDR3", freq=1333)),
    ("INTELG41", "ASOS", "Horizon", "FF_ATX", "basic", "Ancient", 49, 2.9, dict(m2=0)),
    ("INTELG41", "NSI", "Raptor Classic", "FF_MICRO_ATX", "entry", "Ancient", 29, 2.2, dict(mb="MBP_20")),
    ("AMD760G", "ASROOK", "Anvil", "FF_MICRO_ATX", "entry", "Ancient", 31, 2.3, dict(mb="MBP_20")),
    ("AMD760G", "NSI", "Raptor", "FF_MICRO_ATX", "entry", "Ancient", 35, 2.5),
    ("AMD770", "GIGABATE", "Volt", "FF_ATX", "basic", "Ancient", 46, 2.8, dict(m2=0)),
    ("AMD770", "ASOS", "Horizon", "FF_ATX", "mid", "Ancient", 58, 3.0, dict(m2=0, cpu="CPUP_4")),
    ("AMD880G", "GIGABATE", "Volt", "FF_MICRO_ATX", "entry", "Ancient", 52, 2.9),
    ("AMD880G", "ASOS", "Horizon Plus", "FF_ATX", "mid", "Ancient", 68, 3.2, dict(m2=0)),
    ("AMD880G", "ASROOK", "Anvil Pro", "FF_ATX", "basic", "Normal", 59, 3.0, dict(m2=0)),
    ("INTELP55", "GIGABATE", "Volt", "FF_ATX", "mid", "Ancient", 72, 3.1),
    ("INTELP55", "ASOS", "Horizon", "FF_ATX", "high", "Normal", 98, 3.5),
    ("INTELP55", "NSI", "Raptor", "FF_MICRO_ATX", "basic", "Ancient", 64, 2.9, dict(m2=0)),
    ("INTELH61", "GIGABATE", "Volt", "FF_MICRO_ATX", "entry", "Ancient", 44, 2.8),
    ("INTELH61", "ASROOK", "Anvil", "FF_MICRO_ATX", "entry", "Normal", 41, 2.7),
    ("INTELH61", "ASOS", "Horizon", "FF_MINI_ITX", "entry", "Normal", 56, 3.0),
    ("INTELB75", "NSI", "Raptor", "FF_ATX", "mid", "Normal", 74, 3.3),
    ("INTELB75", "ASOS", "Horizon Plus", "FF_ATX", "mid", "Normal", 82, 3.5),
    ("INTELB75", "ASROOK", "Anvil Pro", "FF_MICRO_ATX", "basic", "Normal", 66, 3.2, dict(m2=0)),
    ("INTELH81", "GIGABATE", "Volt", "FF_MICRO_ATX", "entry", "Normal", 48, 2.9),
    ("INTELH81", "ASROOK", "Anvil", "FF_MICRO_ATX", "entry", "Normal", 45, 2.8),
    ("INTELH81", "NSI", "Raptor", "FF_MINI_ITX", "entry", "Normal", 62, 3.1),
    ("INTELZ87", "ASOS", "Horizon Plus", "FF_ATX", "high", "Normal", 138, 3.8),
    ("INTELZ87", "GIGABATE", "Volt Gaming", "FF_ATX", "high", "Normal", 148, 3.9),
    ("INTELZ97", "NSI", "Raptor Pro", "FF_ATX", "high", "Rare", 158, 4.1),
    ("INTELZ97", "ASROOK", "Bastion", "FF_ATX", "mid", "Normal", 128, 3.8),
    ("INTELZ97", "ASOS", "Sentinel Hero", "FF_MINI_ITX", "entry", "Rare", 168, 4.2,
     dict(m2=1, cpu="CPUP_8")),
    ("AMDA75", "GIGABATE", "Volt", "FF_ATX", "mid", "Ancient", 62, 3.0, dict(m2=0)),
    ("AMDA70M", "ASROOK", "Anvil", "FF_MICRO_ATX", "entry", "Ancient", 42, 2.6),
    ("AMDA75", "ASOS", "Horizon", "FF_MICRO_ATX", "basic", "Ancient", 54, 2.9, dict(m2=0)),
    ("AMDA78", "NSI", "Raptor", "FF_ATX", "mid", "Normal", 64, 3.1),
    ("AMDA78", "ASROOK", "Anvil", "FF_MICRO_ATX", "entry", "Normal", 49, 2.9),
    ("AMDA68H", "GIGABATE", "Volt", "FF_MICRO_ATX", "entry", "Normal", 44, 2.9),
    ("AMDA68H", "ASROOK", "Anvil", "FF_MINI_ITX", "entry", "Normal", 58, 3.0),
    ("AMDA88", "ASROOK", "Anvil", "FF_MICRO_ATX", "basic", "Normal", 59, 3.1),
    ("AMDA88X", "ASOS", "Horizon Plus", "FF_ATX", "high", "Normal", 108, 3.7),
    ("AMDA88X", "NSI", "Raptor Pro", "FF_ATX", "mid", "Normal", 96, 3.6),
    ("AMD970", "GIGABATE", "Volt Gaming", "FF_ATX", "high", "Normal", 112, 3.7),
    ("AMD970", "ASOS", "Horizon Pro", "FF_ATX", "mid", "Normal", 98, 3.6),
    ("AMD970", "NSI", "Raptor", "FF_ATX", "mid", "Normal", 89, 3.4),
    ("AMD970", "ASROOK", "Anvil Pro", "FF_MICRO_ATX", "basic", "Normal", 79, 3.3, dict(m2=0)),
    ("INTELX79", "ASOS", "Sentinel Hero", "FF_EATX", "hedt", "Rare", 298, 4.3),
    ("INTELX79", "GIGABATE", "Volt Ultra", "FF_ATX", "hedt", "Normal", 238, 4.0, dict(sata=6)),
    ("INTELX79", "NSI", "Raptor Pro", "FF_ATX", "high", "Normal", 218, 3.9, dict(ram=8)),
    ("INTELH110", "GIGABATE", "Volt", "FF_MICRO_ATX", "entry", "Normal", 58, 3.1),
    ("INTELH110", "ASROOK", "Anvil", "FF_MICRO_ATX", "entry", "Normal", 54, 3.0),
    ("INTELH110", "ASROOK", "Anvil DDR3", "FF_MICRO_ATX", "entry", "Normal", 52, 2.9,
     dict(ram="DDR3", freq=1600)),
    ("INTELH110", "NSI", "Raptor", "FF_MINI_ITX", "entry", "Normal", 72, 3.2),
    ("INTELB150", "ASOS", "Horizon", "FF_MICRO_ATX", "mid", "Normal", 82, 3.4, dict(pcie=1)),
    ("INTELB150", "NSI", "Raptor", "FF_ATX", "mid", "Normal", 88, 3.5),
    ("INTELH170", "GIGABATE", "Volt", "FF_ATX", "mid", "Normal", 98, 3.6),
    ("INTELZ170", "ASOS", "Horizon Plus", "FF_ATX", "high", "Normal", 158, 4.0),
    ("INTELZ170", "GIGABATE", "Volt Gaming", "FF_ATX", "high", "Rare", 178, 4.2),
    ("INTELZ170", "NSI", "Spectre", "FF_ATX", "high", "Rare", 198, 4.3, dict(cpu="CPUP_8_8")),
    ("INTELZ170", "ASROOK", "Bastion", "FF_MINI_ITX", "entry", "Normal", 138, 3.9, dict(m2=1, cpu="CPUP_8")),
    ("INTELB250", "ASROOK", "Anvil Pro", "FF_MICRO_ATX", "mid", "Normal", 79, 3.4, dict(pcie=1)),
    ("INTELB250", "GIGABATE", "Volt", "FF_MICRO_ATX", "basic", "Normal", 74, 3.3),
    ("INTELB250", "ASROOK", "Miner Pro", "FF_ATX", "mining", "Rare", 149, 3.8),
    ("INTELB250", "ASOS", "Mining Rig", "FF_ATX", "mining", "Rare", 169, 4.0),
    ("INTELH270", "NSI", "Raptor", "FF_ATX", "mid", "Normal", 104, 3.6),
    ("INTELH270", "ASOS", "Horizon", "FF_MICRO_ATX", "mid", "Normal", 96, 3.5, dict(pcie=1)),
    ("INTELZ270", "GIGABATE", "Volt Ultra", "FF_ATX", "high", "Rare", 198, 4.3),
    ("INTELZ270", "ASOS", "Sentinel Hero", "FF_ATX", "high", "Rare", 238, 4.5, dict(cpu="CPUP_8_8")),
    ("INTELZ270", "NSI", "Raptor Pro", "FF_ATX", "high", "Normal", 168, 4.1),
    ("INTELZ270", "ASROOK", "Bastion", "FF_ATX", "mid", "Normal", 148, 4.0),
    ("INTELQ270", "GIGABATE", "Volt Office", "FF_MICRO_ATX", "basic", "Normal", 118, 3.5),
    ("INTELC232", "ASROOK", "Bastion WS", "FF_ATX", "mid", "Rare", 178, 3.9),
    ("INTELC236", "ASOS", "Sentinel WS", "FF_ATX", "high", "Rare", 238, 4.2),
    ("INTELH310", "GIGABATE", "Volt", "FF_MICRO_ATX", "entry", "Normal", 64, 3.2),
    ("INTELH310", "ASROOK", "Anvil", "FF_MICRO_ATX", "entry", "Normal", 59, 3.1),
    ("INTELH310", "NSI", "Raptor", "FF_MINI_ITX", "entry", "Normal", 79, 3.3),
    ("INTELB360", "ASOS", "Horizon", "FF_MICRO_ATX", "mid", "Normal", 89, 3.6, dict(pcie=1)),
    ("INTELB360", "NSI", "Raptor", "FF_ATX", "mid", "Normal", 98, 3.7),
    ("INTELB365", "GIGABATE", "Volt", "FF_MICRO_ATX", "mid", "Normal", 92, 3.7, dict(pcie=1)),
    ("INTELB365", "ASROOK", "Anvil Pro", "FF_ATX", "mid", "Normal", 99, 3.7),
    ("INTELH370", "ASOS", "Horizon Plus", "FF_ATX", "mid", "Normal", 118, 3.9),
    ("INTELH370", "NSI", "Raptor Pro", "FF_ATX", "mid", "Normal", 112, 3.8),
    ("INTEL370", "ASOS", "Horizon Mini", "FF_MINI_ATX", "basic", "Normal", 84, 3.5),
    ("INTELZ370", "GIGABATE", "Volt Gaming", "FF_ATX", "high", "Rare", 168, 4.3),
    ("INTELZ370", "ASOS", "Sentinel Hero", "FF_ATX", "high", "Rare", 218, 4.5, dict(cpu="CPUP_8_8")),
    ("INTELZ370", "ASROOK", "Bastion", "FF_ATX", "mid", "Normal", 138, 4.1),
    ("INTELZ370", "NSI", "Spectre", "FF_MINI_ITX", "entry", "Rare", 168, 4.2, dict(m2=2, cpu="CPUP_8")),
    ("INTELZ390", "GIGABATE", "Volt Ultra", "FF_ATX", "high", "Rare", 248, 4.6),
    ("INTELZ390", "ASOS", "Sentinel Extreme", "FF_EATX", "high", "UnReal", 498, 4.9,
     dict(ram=4, pcie=4, sata=8)),
    ("INTELZ390", "NSI", "Spectre", "FF_ATX", "high", "Rare", 228, 4.5),
    ("INTELZ390", "ASROOK", "Bastion Pro", "FF_ATX", "high", "Rare", 198, 4.4),
    ("INTELZ390", "GIGABATE", "Gold Edition", "FF_ATX", "high", "Exclusive", 899, 5.0, dict(pcie=4)),
    ("INTELC242", "ASROOK", "Bastion WS", "FF_ATX", "mid", "Rare", 228, 4.1),
    ("INTELX99", "ASOS", "Sentinel Hero", "FF_EATX", "hedt", "UnReal", 398, 4.6, dict(sata=10)),
    ("INTELX99", "GIGABATE", "Volt Ultra", "FF_ATX", "hedt", "Rare", 288, 4.3),
    ("INTELX99", "NSI", "Raptor Pro", "FF_ATX", "hedt", "Rare", 258, 4.2, dict(ram=4)),
    ("INTELX99", "ASROOK", "Bastion", "FF_MICRO_ATX", "high", "Rare", 228, 4.1, dict(ram=4)),
    ("INTELC612", "ASOS", "Sentinel WS", "FF_EATX", "server", "Rare", 478, 4.3, dict(ram=8)),
    ("INTELX299", "GIGABATE", "Volt Ultra", "FF_ATX", "hedt", "Rare", 348, 4.5),
    ("INTELX299", "ASOS", "Sentinel Extreme", "FF_EATX", "hedt", "UnReal", 598, 4.9, dict(sata=10, m2=3)),
    ("INTELX299", "NSI", "Spectre", "FF_ATX", "hedt", "Rare", 328, 4.4),
    ("INTELX299", "ASROOK", "Bastion", "FF_ATX", "hedt", "Rare", 298, 4.3, dict(ram=4)),
    ("INTELC422", "ASROOK", "Bastion WS", "FF_ATX", "hedt", "Rare", 398, 4.3, dict(purpose="Work")),
    ("INTELC621", "ASOS", "Sentinel Server", "FF_EATX", "server", "UnReal", 698, 4.7),
    ("INTELC621", "GIGABATE", "Volt Server", "FF_EATX", "server", "Rare", 598, 4.4),
    ("AMDA320", "GIGABATE", "Volt", "FF_MICRO_ATX", "entry", "Normal", 59, 3.2, dict(m2=1)),
    ("AMDA320", "ASROOK", "Anvil", "FF_MICRO_ATX", "entry", "Normal", 54, 3.1, dict(m2=1)),
    ("AMDA320", "ASROOK", "Anvil Mini", "FF_MINI_ATX", "entry", "Normal", 62, 3.2, dict(m2=1)),
    ("AMDA320", "NSI", "Raptor", "FF_MICRO_ATX", "basic", "Normal", 64, 3.3),
    ("AMDB350", "ASOS", "Horizon", "FF_ATX", "mid", "Normal", 92, 3.7),
    ("AMDB350", "NSI", "Raptor Pro", "FF_ATX", "mid", "Normal", 99, 3.8),
    ("AMDB350", "ASROOK", "Bastion", "FF_MINI_ITX", "entry", "Normal", 104, 3.8, dict(m2=1, cpu="CPUP_8")),
    ("AMDB450", "GIGABATE", "Volt Gaming", "FF_ATX", "mid", "Normal", 114, 4.0),
    ("AMDB450", "ASOS", "Horizon Plus", "FF_MICRO_ATX", "mid", "Normal", 98, 3.9, dict(pcie=1)),
    ("AMDB450", "NSI", "Spectre", "FF_ATX", "high", "Rare", 134, 4.2),
    ("AMDX370", "ASOS", "Sentinel Hero", "FF_ATX", "high", "Rare", 198, 4.3),
    ("AMDX370", "GIGABATE", "Volt Ultra", "FF_ATX", "high", "Rare", 178, 4.2),
    ("AMDX470", "NSI", "Spectre", "FF_ATX", "high", "Rare", 198, 4.4),
    ("AMDX470", "ASROOK", "Bastion Pro", "FF_ATX", "high", "Rare", 178, 4.3),
    ("AMDX470", "ASOS", "Sentinel Extreme", "FF_EATX", "high", "UnReal", 318, 4.8, dict(pcie=4, sata=8)),
    ("AMDX470", "ASOS", "Gold Edition", "FF_ATX", "high", "Exclusive", 799, 5.0),
    ("AMDX399", "ASOS", "Sentinel Extreme", "FF_EATX", "hedt", "UnReal", 548, 4.9, dict(m2=3)),
    ("AMDX399", "GIGABATE", "Volt Ultra", "FF_EATX", "hedt", "Rare", 398, 4.5),
    ("AMDX399", "NSI", "Spectre", "FF_EATX", "hedt", "Rare", 428, 4.6),
    ("AMDX399", "ASROOK", "Bastion", "FF_ATX", "hedt", "Rare", 358, 4.4),
]


def chipset_code(name):
    # INTELZ390 -> Z390, AMDA88X -> A88X, INTEL370 -> 370
    return name[5:] if name.startswith("INTEL") else name[3:]


def build_boards():
    out = []
    for row in BOARDS:
        chip, maker, line, ff, tier, rar, cost, stars = row[:8]
        extra = row[8] if len(row) > 8 else {}
        c = CHIPSETS[chip]
        t = TIERS[tier]
        p = dict(ram=c["ram"], freq=c["freq"], mem=c["mem"], cpu=c["cpu"], mb="MBP_24",
                 purpose=t.get("purpose", c.get("purpose", "Games")), slots=t["ram"], pcie=t["pcie"],
                 sata=t["sata"], m2=min(t["m2"], c["m2"]), sli=t["sli"], raid=t["raid"])
        # A row's extra overrides the chipset and class; "ram" is the memory type, or the slot count
        # when it is a number.
        for k, v in extra.items():
            p["slots" if k == "ram" and isinstance(v, int) else k] = v
        if tier == "entry" and p["cpu"] == "CPUP_8" and "cpu" not in extra:
            p["cpu"] = "CPUP_4_4"
        if ff == "FF_MINI_ITX":
            p["slots"], p["pcie"], p["sli"] = 2, 1, False
        # Two memory slots on a small board halve what it can hold.
        mem = p["mem"] if p["slots"] >= 4 else max(4, p["mem"] // 2)
        if "mem" in extra:
            mem = extra["mem"]
        code = chipset_code(chip)
        suffix = "" if code.endswith(FF_SUFFIX[ff]) else FF_SUFFIX[ff]
        model = "%s%s %s" % (code, suffix, line)
        obj = record(
            "MotherBoard", **hw_head("MotherBoard", maker, model, rar, stars, cost, p["purpose"]),
            socket=SOCKET[c["socket"]], ff=FF[ff], ramType={"value": RAMTYPE[p["ram"]]}, maxSizeRAM=gb(mem),
            slots={"PCIEx16": p["pcie"]}, mbPower=MBPOWER[p["mb"]], cpuPower=CPUPOWER[p["cpu"]],
            chipset=CHIPSET[chip], countRAM=p["slots"], maxFreqRAM=p["freq"], sataC=p["sata"], M2C=p["m2"],
            SLI_CF=p["sli"], RAID=p["raid"])
        out.append(obj)
    return out


# ---- memory sticks -----------------------------------------------------------------------------------
# Per maker, its lines; per line the (type, MHz, GB) sticks it sells. Timings and voltage follow the clock.
RAM_LINES = [
    ("GODRAM", "Aegis", 3.2, [
        ("DDR2", 667, 0.5), ("DDR2", 667, 1), ("DDR2", 800, 1), ("DDR2", 800, 2), ("DDR2", 1066, 2),
        ("DDR3", 1066, 1), ("DDR3", 1333, 2), ("DDR3", 1333, 4), ("DDR3", 1600, 4), ("DDR3", 1600, 8),
        ("DDR4", 2133, 4), ("DDR4", 2400, 8), ("DDR4", 2666, 8), ("DDR4", 2666, 16), ("DDR4", 3000, 16)]),
    ("GODRAM", "Aegis Pro RGB", 4.1, [
        ("DDR3", 1866, 8), ("DDR3", 2133, 8), ("DDR4", 3200, 8), ("DDR4", 3200, 16), ("DDR4", 3600, 16),
        ("DDR4", 3600, 32)]),
    ("HVPERX", "Blaze", 3.6, [
        ("DDR2", 800, 2), ("DDR3", 1333, 4), ("DDR3", 1600, 4), ("DDR3", 1866, 8), ("DDR4", 2133, 8),
        ("DDR4", 2400, 4), ("DDR4", 2400, 16), ("DDR4", 2666, 16), ("DDR4", 3000, 8), ("DDR4", 3200, 16)]),
    ("HVPERX", "Inferno RGB", 4.4, [
        ("DDR3", 2400, 8), ("DDR4", 3200, 32), ("DDR4", 3466, 16), ("DDR4", 3600, 8), ("DDR4", 4000, 16),
        ("DDR4", 4000, 32)]),
    ("SAMSANG", "Essential", 3.4, [
        ("DDR2", 667, 1), ("DDR2", 800, 4), ("DDR3", 1066, 2), ("DDR3", 1333, 8), ("DDR3", 1600, 2),
        ("DDR3", 1600, 16), ("DDR4", 2133, 16), ("DDR4", 2400, 32), ("DDR4", 2666, 4), ("DDR4", 2666, 32)]),
]
RAM_SPECIALS = [
    # (maker, line, type, MHz, GB, rarity, price, stars)
    ("HVPERX", "Inferno Gold", "DDR4", 4266, 16, "Exclusive", 499, 5.0),
    ("GODRAM", "Aegis Royal", "DDR4", 3600, 32, "Exclusive", 649, 4.9),
]

RAM_PRICE_PER_GB = {"DDR2": 9.0, "DDR3": 6.0, "DDR4": 5.0}
RAM_BASE_CLOCK = {"DDR2": 667, "DDR3": 1066, "DDR4": 2133}


def ram_timings(kind, freq):
    if kind == "DDR2":
        cl = 4 if freq <= 667 else 5 if freq <= 800 else 6
        return [cl, cl, cl, cl * 3]
    if kind == "DDR3":
        cl = {1066: 7, 1333: 9, 1600: 9, 1866: 10, 2133: 11, 2400: 11}[freq]
        return [cl, cl, cl, cl * 3 - 3]
    cl = {2133: 15, 2400: 16, 2666: 16, 3000: 15, 3200: 16, 3466: 16, 3600: 17, 4000: 19, 4266: 19}[freq]
    return [cl, cl + 2, cl + 2, cl * 2 + 6]


def ram_voltage(kind, freq):
    if kind == "DDR2":
        return 1.8
    if kind == "DDR3":
        return 1.5 if freq <= 1600 else 1.65
    return 1.2 if freq <= 2666 else 1.35


def ram_rarity(kind, freq, size_gb):
    if kind == "DDR2":
        return "Ancient"
    if kind == "DDR3":
        return "Ancient" if freq <= 1333 and size_gb <= 4 else "Normal" if freq <= 1866 else "Rare"
    if freq >= 4000 or size_gb >= 32 and freq >= 3200:
        return "UnReal"
    return "Normal" if freq <= 3000 else "Rare"


def ram_record(maker, line, kind, freq, size_gb, rar, cost, stars):
    size_field = mb(size_gb * 1024) if size_gb < 1 else gb(size_gb)
    size_text = ("%dM" % (size_gb * 1024)) if size_gb < 1 else ("%dG" % size_gb)
    model = "%s %s-%d %s" % (line, kind, freq, size_text)
    t = ram_timings(kind, freq)
    return record("RAM", **hw_head("RAM", maker, model, rar, stars, cost), ramType=RAMTYPE[kind],
                  sizeOfRAM=size_field, frequencyOfRAM=freq, FSB=freq * 8, voltage=F(ram_voltage(kind, freq)),
                  timings={"t1": t[0], "t2": t[1], "t3": t[2], "t4": t[3]})


def build_rams():
    out = []
    for maker, line, stars, sticks in RAM_LINES:
        premium = 1.25 if "RGB" in line else 1.0
        for kind, freq, size_gb in sticks:
            clock_factor = 1.0 + (freq - RAM_BASE_CLOCK[kind]) / RAM_BASE_CLOCK[kind] * 0.6
            cost = max(6.0, RAM_PRICE_PER_GB[kind] * size_gb * clock_factor * premium + 4)
            out.append(ram_record(maker, line, kind, freq, size_gb, ram_rarity(kind, freq, size_gb), cost,
                                  stars + (freq - RAM_BASE_CLOCK[kind]) / 4000))
    for maker, line, kind, freq, size_gb, rar, cost, stars in RAM_SPECIALS:
        out.append(ram_record(maker, line, kind, freq, size_gb, rar, cost, stars))
    # Old to new, small to large: the shop lists read naturally and the first stick of a size is a cheap one.
    order = {"DDR2": 0, "DDR3": 1, "DDR4": 2}
    out.sort(key=lambda r: (order[[k for k, v in RAMTYPE.items() if v == r["ramType"]][0]],
                            r["frequencyOfRAM"], r["sizeOfRAM"]["size"] * (1 if r["sizeOfRAM"]["unit"] == 2
                                                                           else 1 / 1024),
                            r["manufacturer"]))
    return out


# ---- video cards -------------------------------------------------------------------------------------
# One row per graphics chip (with its memory size), oldest first per chip maker:
#   (chip maker, chip, memory type, GB, bus bits, core MHz, memory MHz, power connectors, watts, price $,
#    rarity, stars, number of partner cards)
GPU_CHIPS = [
    ("AVIDIA", "Quasar 210", "GDDR2", 0.5, 64, 589, 800, "None", 31, 32, "Ancient", 2.0, 1),
    ("AVIDIA", "Quasar 240", "GDDR3", 1, 128, 550, 1580, "None", 69, 48, "Ancient", 2.4, 1),
    ("AVIDIA", "Quasar 250", "GDDR3", 1, 256, 738, 2200, "VC6", 150, 78, "Ancient", 2.9, 2),
    ("AVIDIA", "Quasar 280", "GDDR3", 1, 512, 602, 2214, "VC8", 236, 118, "Ancient", 3.2, 1),
    ("AVIDIA", "Pulsar 440", "GDDR5", 1, 128, 810, 3200, "None", 65, 64, "Ancient", 3.0, 1),
    ("AVIDIA", "Pulsar 460", "GDDR5", 1, 256, 675, 3600, "VC6", 160, 98, "Normal", 3.4, 2),
    ("AVIDIA", "Pulsar 580", "GDDR5", 1.5, 384, 772, 4008, "VC8", 244, 178, "Normal", 3.7, 2),
    ("AVIDIA", "Pulsar 650", "GDDR5", 2, 128, 1058, 5000, "VC6", 64, 108, "Normal", 3.5, 1),
    ("AVIDIA", "Nebula 750", "GDDR5", 2, 128, 1020, 5400, "None", 55, 118, "Normal", 3.7, 2),
    ("AVIDIA", "Nebula 960", "GDDR5", 2, 128, 1127, 7000, "VC6", 120, 198, "Normal", 3.9, 2),
    ("AVIDIA", "Nebula 960", "GDDR5", 4, 128, 1127, 7000, "VC6", 120, 228, "Normal", 4.0, 1),
    ("AVIDIA", "Nebula 970", "GDDR5", 4, 256, 1050, 7000, "VC8", 145, 328, "Rare", 4.2, 2),
    ("AVIDIA", "Nebula 980", "GDDR5", 4, 256, 1126, 7000, "VC8", 165, 448, "Rare", 4.4, 1),
    ("AVIDIA", "Vortex 530", "GDDR5", 2, 64, 1227, 6000, "None", 30, 79, "Normal", 3.4, 1),
    ("AVIDIA", "Vortex 550", "GDDR5", 4, 128, 1290, 7000, "None", 75, 148, "Normal", 3.9, 2),
    ("AVIDIA", "Vortex 560", "GDDR5", 3, 192, 1506, 8000, "VC6", 120, 198, "Normal", 4.1, 1),
    ("AVIDIA", "Vortex 560", "GDDR5", 6, 192, 1506, 8000, "VC6", 120, 248, "Normal", 4.3, 3),
    ("AVIDIA", "Vortex 570", "GDDR5", 8, 256, 1506, 8000, "VC8", 150, 378, "Rare", 4.5, 2),
    ("AVIDIA", "Vortex 580", "GDDR5X", 8, 256, 1607, 10000, "VC8", 180, 498, "Rare", 4.6, 2),
    ("AVIDIA", "Vortex 580 Ti", "GDDR5X", 11, 352, 1480, 11000, "VC8_8", 250, 698, "UnReal", 4.8, 2),
    ("AVIDIA", "Zephyr 660", "GDDR6", 6, 192, 1500, 12000, "VC8", 120, 278, "Normal", 4.3, 2),
    ("AVIDIA", "Zephyr 760", "GDDR6", 6, 192, 1365, 14000, "VC8", 160, 348, "Rare", 4.5, 2),
    ("AVIDIA", "Zephyr 770", "GDDR6", 8, 256, 1410, 14000, "VC8", 175, 498, "Rare", 4.6, 2),
    ("AVIDIA", "Zephyr 780", "GDDR6", 8, 256, 1515, 14000, "VC8_8", 215, 698, "UnReal", 4.8, 2),
    ("AVIDIA", "Zephyr 780 Ti", "GDDR6", 11, 352, 1350, 14000, "VC8_8", 250, 1199, "UnReal", 4.9, 2),
    ("AVIDIA", "Zephyr Colossus", "GDDR6", 24, 384, 1350, 14000, "VC8_8", 280, 2499, "UnReal", 5.0, 0),
    ("RMD", "Helix 240", "GDDR3", 0.25, 64, 525, 1400, "None", 25, 29, "Ancient", 1.9, 1),
    ("RMD", "Helix 385", "GDDR3", 0.5, 256, 668, 1656, "VC6", 95, 68, "Ancient", 2.7, 1),
    ("RMD", "Helix 395", "GDDR4", 0.5, 256, 825, 2252, "VC6", 105, 88, "Ancient", 2.9, 1),
    ("RMD", "Helix 485", "GDDR5", 1, 256, 750, 3600, "VC6", 110, 108, "Ancient", 3.2, 2),
    ("RMD", "Lumen 557", "GDDR3", 1, 128, 650, 1800, "None", 39, 48, "Ancient", 2.8, 1),
    ("RMD", "Lumen 677", "GDDR5", 1, 128, 1000, 4500, "VC6", 80, 98, "Normal", 3.3, 2),
    ("RMD", "Lumen 687", "GDDR5", 2, 256, 860, 4800, "VC6", 150, 168, "Normal", 3.7, 2),
    ("RMD", "Lumen 797", "GDDR5", 3, 384, 925, 5500, "VC8", 250, 298, "Rare", 4.1, 2),
    ("RMD", "Solar 460", "GDDR5", 2, 128, 1090, 7000, "None", 75, 98, "Normal", 3.5, 2),
    ("RMD", "Solar 470", "GDDR5", 4, 256, 1206, 6600, "VC6", 120, 178, "Normal", 3.9, 2),
    ("RMD", "Solar 480", "GDDR5", 4, 256, 1266, 7000, "VC6", 150, 198, "Normal", 4.0, 1),
    ("RMD", "Solar 480", "GDDR5", 8, 256, 1266, 8000, "VC8", 150, 238, "Normal", 4.2, 2),
    ("RMD", "Solar 580", "GDDR5", 8, 256, 1340, 8000, "VC8", 185, 258, "Rare", 4.3, 3),
    ("RMD", "Solar 590", "GDDR5", 8, 256, 1469, 8000, "VC8_8", 225, 278, "Rare", 4.4, 2),
    ("RMD", "Solar 690", "GDDR5X", 8, 256, 1546, 10000, "VC8_8", 295, 498, "UnReal", 4.6, 1),
    ("RMD", "Corona 550", "GDDR6", 4, 128, 1717, 14000, "VC8", 130, 168, "Normal", 4.1, 2),
    ("RMD", "Corona 570", "GDDR6", 8, 256, 1725, 14000, "VC8", 180, 348, "Rare", 4.5, 2),
    ("RMD", "Corona 590", "GDDR6", 8, 256, 1905, 14000, "VC8_8", 225, 398, "UnReal", 4.7, 2),
]
GPU_PARTNERS = [("GIGABATE", ["Volt OC", "Volt Gaming OC"]), ("ASOS", ["Sentinel", "Sentinel Dual OC"]),
                ("NSI", ["Raptor X", "Talon"])]
# (maker, chip maker, chip, GB, model, rarity, price $, stars, purpose, clock factor)
GPU_SPECIALS = [
    ("GIGABATE", "AVIDIA", "Vortex 560", 6, "Vortex 560 Miner 6G", "Normal", 199, 3.6, "Mining", 0.97),
    ("ASOS", "RMD", "Solar 470", 4, "Solar 470 Miner 4G", "Normal", 149, 3.4, "Mining", 0.97),
    ("NSI", "RMD", "Solar 580", 8, "Solar 580 Miner 8G", "Normal", 219, 3.7, "Mining", 1.0),
    ("SANTA", "AVIDIA", "Vortex 570", 8, "Vortex 570 Frost 8G", "Santa", 449, 4.7, "Games", 1.06),
    ("ASOS", "RMD", "Solar 580", 8, "Solar 580 Snowfall 8G", "Santa", 329, 4.5, "Games", 1.05),
    ("AVIDIA", "AVIDIA", "Zephyr Colossus", 24, "Zephyr Colossus Gold 24G", "Exclusive", 3999, 5.0, "Games", 1.08),
    ("RMD", "RMD", "Corona 590", 8, "Corona 590 Liquid Gold 8G", "Exclusive", 899, 5.0, "Games", 1.1),
]


def gb_text(size_gb):
    return ("%dM" % (size_gb * 1024)) if size_gb < 1 else ("%gG" % size_gb)


def gpu_record(maker, chip_maker, model, gm, size_gb, width, core, memf, vcp, watts, rar, cost, stars, purpose):
    mem = gb(size_gb) if size_gb == int(size_gb) else mb(size_gb * 1024)
    return record("VideoCard", **hw_head("VideoCard", maker, model, rar, stars, cost, purpose),
                  chipManufacturer=chip_maker, coreFrequency=core, memoryFrequency=memf, gmType=GMTYPE[gm],
                  memorySize=mem, MBWidth=width, vcPower=VCPOWER[vcp], power=watts)


def build_gpus():
    out = []
    chips = {}
    partner_turn = 0
    for chip_maker, chip, gm, size_gb, width, core, memf, vcp, watts, cost, rar, stars, partners in GPU_CHIPS:
        chips[(chip, size_gb)] = (chip_maker, gm, width, core, memf, vcp, watts, rar)
        out.append(gpu_record(chip_maker, chip_maker, "%s %s Reference" % (chip, gb_text(size_gb)), gm,
                              size_gb, width, core, memf, vcp, watts, rar, cost, stars, "Games"))
        for i in range(partners):
            maker, lines = GPU_PARTNERS[(partner_turn + i) % len(GPU_PARTNERS)]
            line = lines[(partner_turn // len(GPU_PARTNERS) + i) % len(lines)]
            oc = 1.03 if "OC" not in line else 1.06
            out.append(gpu_record(maker, chip_maker, "%s %s %s" % (chip, line, gb_text(size_gb)), gm, size_gb,
                                  width, int(core * oc), memf, vcp, watts + (10 if oc > 1.05 else 0), rar,
                                  cost * (1.05 + (oc - 1) * 2), stars + 0.2, "Games"))
        partner_turn += max(1, partners)
    for maker, chip_maker, chip, size_gb, model, rar, cost, stars, purpose, factor in GPU_SPECIALS:
        cm, gm, width, core, memf, vcp, watts, _ = chips[(chip, size_gb)]
        assert cm == chip_maker
        out.append(gpu_record(maker, chip_maker, model, gm, size_gb, width, int(core * factor), memf, vcp,
                              watts, rar, cost, stars, purpose))
    return out


# ---- drives ------------------------------------------------------------------------------------------
# (maker, line, GB, form factor, RPM, price $, rarity, stars)
HDDS = [
    ("SGATE", "Skystore", 80, "FF_3_5", 7200, 14, "Ancient", 2.2),
    ("DW", "Pathway", 160, "FF_3_5", 7200, 19, "Ancient", 2.5),
    ("SAMSANG", "Rotor", 250, "FF_3_5", 7200, 24, "Ancient", 2.7),
    ("SGATE", "Skystore", 320, "FF_3_5", 7200, 27, "Ancient", 2.8),
    ("DW", "Pathway", 500, "FF_3_5", 7200, 34, "Normal", 3.1),
    ("SGATE", "Skystore", 500, "FF_3_5", 7200, 32, "Normal", 3.0),
    ("SAMSANG", "Rotor", 750, "FF_3_5", 7200, 39, "Ancient", 3.0),
    ("DW", "Pathway", 1024, "FF_3_5", 7200, 44, "Normal", 3.4),
    ("SGATE", "Skystore", 1024, "FF_3_5", 7200, 42, "Normal", 3.3),
    ("SGATE", "Skystore", 2048, "FF_3_5", 7200, 58, "Normal", 3.5),
    ("DW", "Pathway Eco", 2048, "FF_3_5", 5400, 54, "Normal", 3.3),
    ("DW", "Pathway", 3072, "FF_3_5", 7200, 84, "Normal", 3.6),
    ("SGATE", "Ironclad NAS", 4096, "FF_3_5", 5900, 112, "Rare", 3.9),
    ("DW", "Vault Pro", 4096, "FF_3_5", 7200, 148, "Rare", 4.2),
    ("SGATE", "Ironclad NAS", 6144, "FF_3_5", 7200, 198, "Rare", 4.1),
    ("DW", "Vault Pro", 8192, "FF_3_5", 7200, 268, "UnReal", 4.5),
    ("SGATE", "Ironclad Pro", 10240, "FF_3_5", 7200, 348, "UnReal", 4.6),
    ("DW", "Swift 10K", 600, "FF_3_5", 10000, 168, "Rare", 4.0),
    ("DW", "Swift 10K", 1024, "FF_3_5", 10000, 228, "UnReal", 4.3),
    ("SGATE", "Skystore Mobile", 320, "FF_2_5", 5400, 29, "Ancient", 2.7),
    ("DW", "Pathway Mobile", 500, "FF_2_5", 5400, 36, "Normal", 3.0),
    ("SGATE", "Skystore Mobile", 1024, "FF_2_5", 5400, 49, "Normal", 3.3),
    ("SAMSANG", "Rotor Mobile", 2048, "FF_2_5", 5400, 78, "Normal", 3.4),
    ("DW", "Vault Royal", 12288, "FF_3_5", 7200, 549, "Exclusive", 4.9),
]

# (maker, line, GB, interface, flash, price $, rarity, stars)
SSDS = [
    ("INTOL", "Keystone 300", 60, "SATA", "MLC", 39, "Ancient", 2.9),
    ("SAMSANG", "Velox 400", 120, "SATA", "TLC", 44, "Ancient", 3.2),
    ("GODRAM", "Aegis S", 120, "SATA", "TLC", 29, "Normal", 3.0),
    ("HVPERX", "Surge", 240, "SATA", "TLC", 42, "Normal", 3.4),
    ("SGATE", "Flashline", 250, "SATA", "TLC", 48, "Normal", 3.5),
    ("SAMSANG", "Velox 500", 250, "SATA", "V_NAND", 68, "Normal", 4.1),
    ("INTOL", "Keystone 540", 256, "SATA", "MLC", 74, "Normal", 3.8),
    ("DW", "Pathway S", 480, "SATA", "TLC", 62, "Normal", 3.6),
    ("GODRAM", "Aegis S", 480, "SATA", "TLC", 56, "Normal", 3.5),
    ("SAMSANG", "Velox 500", 500, "SATA", "V_NAND", 98, "Normal", 4.3),
    ("HVPERX", "Surge", 960, "SATA", "TLC", 112, "Rare", 3.9),
    ("SAMSANG", "Velox Pro", 1024, "SATA", "MLC", 248, "Rare", 4.6),
    ("SGATE", "Flashline", 2048, "SATA", "TLC", 228, "Rare", 4.0),
    ("SAMSANG", "Velox 500", 4096, "SATA", "V_NAND", 548, "UnReal", 4.6),
    ("INTOL", "Keystone X", 800, "SATA", "SLC", 398, "UnReal", 4.4),
    ("GODRAM", "Aegis NX", 128, "M2", "TLC", 38, "Normal", 3.4),
    ("INTOL", "Keystone 610", 256, "M2", "TLC", 78, "Normal", 3.8),
    ("SAMSANG", "Velox 900", 250, "M2", "V_NAND", 88, "Normal", 4.3),
    ("HVPERX", "Surge NX", 480, "M2", "TLC", 92, "Normal", 3.9),
    ("DW", "Pathway NX", 500, "M2", "V_NAND", 94, "Normal", 4.1),
    ("SGATE", "Flashline NX", 500, "M2", "TLC", 84, "Normal", 3.9),
    ("SAMSANG", "Velox 900", 500, "M2", "V_NAND", 138, "Rare", 4.5),
    ("GODRAM", "Aegis NX", 1024, "M2", "TLC", 128, "Rare", 4.0),
    ("DW", "Pathway NX Max", 1024, "M2", "V_NAND", 198, "Rare", 4.5),
    ("SAMSANG", "Velox 900 Pro", 1024, "M2", "MLC", 348, "UnReal", 4.8),
    ("INTOL", "Keystone 900X", 480, "M2", "SLC", 548, "UnReal", 4.7),
    ("HVPERX", "Surge NX", 2048, "M2", "TLC", 298, "UnReal", 4.4),
    ("SAMSANG", "Velox 900 Pro Gold", 2048, "M2", "MLC", 899, "Exclusive", 5.0),
    ("GODRAM", "Aegis Royal NX", 1024, "M2", "V_NAND", 449, "Exclusive", 4.9),
]


def drive_size(size_gb):
    return size(size_gb // 1024, "Tb") if size_gb >= 1024 and size_gb % 1024 == 0 else gb(size_gb)


def drive_text(size_gb):
    return ("%dTB" % (size_gb // 1024)) if size_gb >= 1024 and size_gb % 1024 == 0 else ("%dGB" % size_gb)


def build_hdds():
    out = []
    for maker, line, size_gb, ff, rpm, cost, rar, stars in HDDS:
        out.append(record("HDD", **hw_head("HDD", maker, "%s %s" % (line, drive_text(size_gb)), rar, stars, cost),
                          cInterface=CINTERFACE["SATA"], size=drive_size(size_gb), formFactor=FF[ff],
                          RPMSpindle=rpm))
    return out


def build_ssds():
    out = []
    for maker, line, size_gb, iface, flash, cost, rar, stars in SSDS:
        ff = "FF_2_5" if iface == "SATA" else "FF_M2"
        out.append(record("SSD", **hw_head("SSD", maker, "%s %s" % (line, drive_text(size_gb)), rar, stars, cost),
                          cInterface=CINTERFACE[iface], size=drive_size(size_gb), ssdMemoryType=SSDMEM[flash],
                          formFactor=FF[ff]))
    return out


# ---- power supplies ----------------------------------------------------------------------------------
# (maker, line, W, board pins, CPU pins, SATA, Molex, PCIe 6+2, protections, price $, rarity, stars)
PSUS = [
    ("ZALMVN", "Steady Classic", 300, "MBP_20", "CPUP_4", 2, 4, 0, False, 16, "Ancient", 1.9),
    ("AEROCOL", "Pulse", 350, "MBP_20_4", "CPUP_4", 2, 3, 0, False, 19, "Ancient", 2.2),
    ("DEEPCOL", "Current", 400, "MBP_20_4", "CPUP_4_4", 4, 3, 1, True, 26, "Ancient", 2.7),
    ("COOLERMOSTER", "Watt", 450, "MBP_24", "CPUP_4_4", 4, 2, 1, True, 34, "Normal", 3.0),
    ("ZALMVN", "Steady", 450, "MBP_20_4", "CPUP_4_4", 3, 3, 1, False, 28, "Ancient", 2.6),
    ("AEROCOL", "Pulse", 500, "MBP_24", "CPUP_4_4", 5, 3, 2, True, 38, "Normal", 3.1),
    ("NZXN", "Radiant", 500, "MBP_24", "CPUP_8", 6, 2, 2, True, 52, "Normal", 3.6),
    ("DEEPCOL", "Current", 550, "MBP_24", "CPUP_8", 6, 3, 2, True, 49, "Normal", 3.4),
    ("COOLERMOSTER", "Watt", 600, "MBP_24", "CPUP_8", 6, 3, 2, True, 54, "Normal", 3.5),
    ("GIGABATE", "Flux", 600, "MBP_24", "CPUP_4_4", 6, 2, 2, True, 56, "Normal", 3.6),
    ("NSI", "Forge", 650, "MBP_24", "CPUP_8", 6, 2, 4, True, 69, "Normal", 3.8),
    ("ZALMVN", "Steady", 650, "MBP_24", "CPUP_8", 6, 4, 2, True, 58, "Normal", 3.4),
    ("AEROCOL", "Pulse Gold", 650, "MBP_24", "CPUP_8_8", 8, 3, 4, True, 84, "Rare", 4.0),
    ("COOLERMOSTER", "Watt Gold", 750, "MBP_24", "CPUP_8_8", 8, 3, 4, True, 98, "Rare", 4.2),
    ("DEEPCOL", "Current Gold", 750, "MBP_24", "CPUP_8", 8, 2, 4, True, 94, "Rare", 4.1),
    ("GIGABATE", "Flux Gold", 750, "MBP_24", "CPUP_8_8", 8, 2, 4, True, 104, "Rare", 4.3),
    ("NZXN", "Radiant Gold", 850, "MBP_24", "CPUP_8_8", 10, 4, 6, True, 139, "Rare", 4.5),
    ("ASOS", "Sentinel Power", 850, "MBP_24", "CPUP_8_8", 10, 3, 6, True, 149, "Rare", 4.5),
    ("NSI", "Forge Platinum", 1000, "MBP_24", "CPUP_8_8", 12, 4, 8, True, 199, "UnReal", 4.7),
    ("COOLERMOSTER", "Watt Platinum", 1200, "MBP_24", "CPUP_8_8", 12, 4, 8, True, 259, "UnReal", 4.8),
    ("AEROCOL", "Pulse Titanium", 1600, "MBP_24", "CPUP_8_8", 16, 6, 10, True, 398, "UnReal", 4.9),
    ("DEEPCOL", "Miner", 1800, "MBP_24", "CPUP_8_8", 12, 6, 12, True, 329, "Rare", 4.2),
    ("ZALMVN", "Miner Pro", 2000, "MBP_24", "CPUP_8_8", 12, 6, 12, True, 389, "UnReal", 4.4),
    ("GIGABATE", "Flux Gold Edition", 1300, "MBP_24", "CPUP_8_8", 12, 4, 8, True, 799, "Exclusive", 5.0),
]


def ps_record(maker, model, watts, mbp, cpup, sata, molex, pcie, prot, cost, rar, stars):
    return record("PowerSupply", **hw_head("PowerSupply", maker, model, rar, stars, cost), power=watts,
                  mbPower=MBPOWER[mbp], cpuPower=CPUPOWER[cpup], countOfSATA=sata, countOfMolex=molex,
                  countOfPCIE_6_2=pcie, overVP=prot, shortCP=prot)


def build_psus():
    out = [ps_record(maker, "%s %dW" % (line, watts), watts, mbp, cpup, sata, molex, pcie, prot, cost, rar, stars)
           for maker, line, watts, mbp, cpup, sata, molex, pcie, prot, cost, rar, stars in PSUS]
    # Weakest first: whoever takes the first supply that fits takes a modest one.
    out.sort(key=lambda r: (r["power"], r["countOfPCIE_6_2"], r["factoryPrice"]))
    return out


# ---- coolers -----------------------------------------------------------------------------------------
INTEL_OLD = ["LGA775"]
INTEL_MAIN = ["LGA1150", "LGA1151", "LGA1151v2", "LGA1155", "LGA1156"]
INTEL_HEDT = ["LGA1366", "LGA2011", "LGA2011_3", "LGA2066"]
AMD_MAIN = ["AM2", "AM3", "AM3_PLUS", "FM1", "FM2", "FM2_PLUS"]
AMD_NEW = ["AM4"]

# (maker, model, type, TDP W, sockets, price $, rarity, stars)
COOLERS = [
    ("INTOL", "Stock Cooler 775", "BoxCooler", 65, INTEL_OLD, 6, "Ancient", 1.8),
    ("INTOL", "Stock Cooler S1", "BoxCooler", 73, INTEL_MAIN, 8, "Ancient", 2.0),
    ("INTOL", "Stock Cooler S2 Copper", "BoxCooler", 95, INTEL_OLD + INTEL_MAIN, 12, "Normal", 2.4),
    ("RMD", "Stock Cooler Spiral", "BoxCooler", 95, AMD_MAIN, 8, "Ancient", 2.1),
    ("RMD", "Spiral Glow", "BoxCooler", 105, AMD_NEW + AMD_MAIN, 19, "Normal", 3.2),
    ("RMD", "Spiral Max", "BoxCooler", 140, AMD_NEW, 29, "Rare", 3.7),
    ("ZALMVN", "Breeze 9", "BoxCooler", 95, INTEL_OLD + INTEL_MAIN + ["AM2", "AM3"], 16, "Ancient", 2.7),
    ("ZALMVN", "Breeze 10X", "BoxCooler", 130, INTEL_MAIN + AMD_MAIN + AMD_NEW, 29, "Normal", 3.4),
    ("ZALMVN", "Breeze 12X Max", "BoxCooler", 180, INTEL_MAIN + INTEL_HEDT + AMD_MAIN + AMD_NEW, 54, "Rare", 4.1),
    ("AEROCOL", "Draft 4", "BoxCooler", 100, INTEL_MAIN + AMD_MAIN + AMD_NEW, 14, "Normal", 3.0),
    ("AEROCOL", "Draft 6 Twin", "BoxCooler", 160, INTEL_MAIN + INTEL_HEDT + AMD_MAIN + AMD_NEW, 34, "Normal", 3.6),
    ("DEEPCOL", "Frostbite 200", "BoxCooler", 130, INTEL_OLD + INTEL_MAIN + AMD_MAIN + AMD_NEW, 18, "Normal", 3.3),
    ("DEEPCOL", "Frostbite 400", "BoxCooler", 180, INTEL_MAIN + INTEL_HEDT + AMD_MAIN + AMD_NEW, 32, "Normal", 3.8),
    ("DEEPCOL", "Glacier Twin", "BoxCooler", 250, INTEL_MAIN + INTEL_HEDT + AMD_MAIN + AMD_NEW, 69, "Rare", 4.4),
    ("DEEPCOL", "Glacier TR", "BoxCooler", 250, ["TR4"], 79, "Rare", 4.3),
    ("COOLERMOSTER", "Cyclone 90", "BoxCooler", 95, INTEL_OLD + INTEL_MAIN + AMD_MAIN, 15, "Ancient", 2.8),
    ("COOLERMOSTER", "Cyclone 120", "BoxCooler", 150, INTEL_OLD + INTEL_MAIN + INTEL_HEDT + AMD_MAIN + AMD_NEW, 29,
     "Normal", 3.8),
    ("COOLERMOSTER", "Cyclone 120 Black", "BoxCooler", 180, INTEL_MAIN + INTEL_HEDT + AMD_MAIN + AMD_NEW, 39,
     "Normal", 4.0),
    ("COOLERMOSTER", "Cyclone Twin Tower", "BoxCooler", 250, INTEL_MAIN + INTEL_HEDT + AMD_NEW + ["TR4"], 89,
     "Rare", 4.5),
    ("COOLERMOSTER", "Server Tower 3647", "BoxCooler", 220, ["LGA3647"], 99, "Rare", 4.2),
    ("DEEPCOL", "Server Stack 3647", "BoxCooler", 260, ["LGA3647"], 129, "UnReal", 4.4),
    ("NZXN", "Tide 120", "WaterCooler", 180, INTEL_MAIN + INTEL_HEDT + AMD_MAIN + AMD_NEW, 79, "Normal", 3.9),
    ("NZXN", "Tide 240", "WaterCooler", 250, INTEL_MAIN + INTEL_HEDT + AMD_MAIN + AMD_NEW, 119, "Rare", 4.4),
    ("NZXN", "Tide 280", "WaterCooler", 280, INTEL_MAIN + INTEL_HEDT + AMD_MAIN + AMD_NEW + ["TR4"], 149,
     "Rare", 4.6),
    ("NZXN", "Tide 360", "WaterCooler", 350, INTEL_MAIN + INTEL_HEDT + AMD_NEW + ["TR4"], 199, "UnReal", 4.8),
    ("COOLERMOSTER", "AquaLoop 120", "WaterCooler", 160, INTEL_MAIN + INTEL_HEDT + AMD_MAIN + AMD_NEW, 64,
     "Normal", 3.7),
    ("COOLERMOSTER", "AquaLoop 240", "WaterCooler", 240, INTEL_MAIN + INTEL_HEDT + AMD_MAIN + AMD_NEW, 99,
     "Rare", 4.3),
    ("DEEPCOL", "Polar 240", "WaterCooler", 250, INTEL_MAIN + INTEL_HEDT + AMD_MAIN + AMD_NEW, 94, "Rare", 4.3),
    ("DEEPCOL", "Polar 360 TR", "WaterCooler", 320, ["TR4"] + INTEL_HEDT, 169, "UnReal", 4.7),
    ("AEROCOL", "Stream 240", "WaterCooler", 230, INTEL_MAIN + AMD_MAIN + AMD_NEW, 84, "Normal", 4.0),
    ("ZALMVN", "Aquaflow 360", "WaterCooler", 330, INTEL_MAIN + INTEL_HEDT + AMD_NEW, 179, "UnReal", 4.6),
    ("ASOS", "Sentinel Hydro 360", "WaterCooler", 340, INTEL_MAIN + INTEL_HEDT + AMD_NEW + ["TR4"], 249, "UnReal",
     4.8),
    ("NZXN", "Tide 360 Gold Edition", "WaterCooler", 400, INTEL_MAIN + INTEL_HEDT + AMD_NEW + ["TR4"], 599,
     "Exclusive", 5.0),
]


def build_coolers():
    out = []
    for maker, model, kind, tdp, sockets, cost, rar, stars in COOLERS:
        out.append(record("Cooler", **hw_head("Cooler", maker, model, rar, stars, cost),
                          coolerType=COOLERTYPE[kind], maxCoolTDP=tdp, suppSockets=[SOCKET[s] for s in sockets]))
    return out


# ---- thermal pastes ----------------------------------------------------------------------------------
# (maker, model, W/mK, price $, rarity, stars)
PASTES = [
    ("COOLERMOSTER", "CryoGel Basic", 0.8, 2.99, "Ancient", 1.9),
    ("ZALMVN", "SilverFlow 1", 1.5, 3.99, "Ancient", 2.4),
    ("AEROCOL", "Nanopaste", 2.5, 4.99, "Normal", 2.9),
    ("DEEPCOL", "Frost Paste Z3", 4.0, 5.99, "Normal", 3.3),
    ("COOLERMOSTER", "CryoGel", 5.0, 6.99, "Normal", 3.6),
    ("ZALMVN", "SilverFlow 4", 5.5, 7.99, "Normal", 3.7),
    ("NZXN", "Thermal Tide", 6.0, 9.99, "Normal", 3.8),
    ("GODRAM", "Aegis Paste", 6.5, 9.99, "Rare", 3.9),
    ("DEEPCOL", "Frost Paste Z9", 8.5, 12.99, "Rare", 4.3),
    ("COOLERMOSTER", "CryoGel Maker", 11.0, 16.99, "Rare", 4.6),
    ("AEROCOL", "Nanopaste Extreme", 12.5, 19.99, "UnReal", 4.8),
    ("ZALMVN", "Quicksilver LM", 73.0, 24.99, "UnReal", 4.9),
    ("COOLERMOSTER", "CryoGel Snow", 9.5, 14.99, "Santa", 4.5),
    ("DEEPCOL", "Frost Paste Santa", 10.5, 17.99, "Santa", 4.7),
    ("DEEPCOL", "Liquid Gold 14", 14.0, 49.99, "Exclusive", 5.0),
]


def build_pastes():
    return [record("ThermalGrease", **hw_head("ThermalGrease", maker, model, rar, stars, cost), thermCond=F(k))
            for maker, model, k, cost, rar, stars in PASTES]


# ---- cases -------------------------------------------------------------------------------------------
FULL = ["FF_EATX", "FF_ATX", "FF_MICRO_ATX", "FF_MINI_ATX", "FF_MINI_ITX"]
MID = ["FF_ATX", "FF_MICRO_ATX", "FF_MINI_ATX", "FF_MINI_ITX"]
MINI = ["FF_MICRO_ATX", "FF_MINI_ATX", "FF_MINI_ITX"]
SFF = ["FF_MINI_ITX"]

# (maker, model, form factors, built-in supply watts (0: none), colour slot, price $, rarity, stars)
CASES = [
    ("AEROCOL", "Bolt Classic", MID, 350, 0, 29, "Ancient", 2.2),
    ("ZALMVN", "Arc Office", MINI, 300, 0, 24, "Ancient", 2.0),
    ("DEEPCOL", "Stratus Basic", MID, 400, 1, 34, "Ancient", 2.5),
    ("COOLERMOSTER", "Orbit Classic", MID, 0, 0, 39, "Ancient", 2.8),
    ("NZXN", "Harbor Classic", MID, 0, 1, 44, "Ancient", 3.0),
    ("AEROCOL", "Bolt", MID, 0, 0, 39, "Normal", 3.2),
    ("AEROCOL", "Bolt Mini", MINI, 0, 1, 34, "Normal", 3.0),
    ("AEROCOL", "Bolt RGB", MID, 0, 2, 54, "Normal", 3.6),
    ("ZALMVN", "Arc 3", MID, 0, 0, 44, "Normal", 3.3),
    ("ZALMVN", "Arc Cube", SFF, 0, 1, 49, "Normal", 3.4),
    ("ZALMVN", "Arc X7 Full Tower", FULL, 0, 2, 119, "Rare", 4.1),
    ("DEEPCOL", "Stratus 30", MINI, 0, 0, 42, "Normal", 3.3),
    ("DEEPCOL", "Stratus 55", MID, 0, 1, 59, "Normal", 3.7),
    ("DEEPCOL", "Stratus 70 Glass", MID, 0, 2, 89, "Rare", 4.1),
    ("DEEPCOL", "Quadrant Full Tower", FULL, 0, 0, 139, "Rare", 4.3),
    ("COOLERMOSTER", "Orbit Mini", MINI, 0, 1, 39, "Normal", 3.2),
    ("COOLERMOSTER", "Orbit 500", MID, 0, 0, 69, "Normal", 3.8),
    ("COOLERMOSTER", "Orbit 500 Glass", MID, 0, 1, 94, "Rare", 4.2),
    ("COOLERMOSTER", "Orbit Titan", FULL, 0, 2, 279, "UnReal", 4.8),
    ("COOLERMOSTER", "Orbit Nano", SFF, 0, 0, 89, "Rare", 4.4),
    ("NZXN", "Harbor 400", MINI, 0, 0, 69, "Normal", 3.8),
    ("NZXN", "Harbor 500", MID, 0, 1, 79, "Normal", 4.0),
    ("NZXN", "Harbor 700 Glass", MID, 0, 2, 129, "Rare", 4.4),
    ("NZXN", "Harbor 900 Elite", FULL, 0, 0, 199, "UnReal", 4.7),
    ("NZXN", "Harbor Mini", SFF, 0, 1, 99, "Rare", 4.2),
    ("GIGABATE", "Axis C200", MID, 0, 0, 54, "Normal", 3.5),
    ("GIGABATE", "Axis C700 Glass", FULL, 0, 1, 159, "Rare", 4.3),
    ("ASOS", "Sentinel Tower", FULL, 0, 2, 249, "UnReal", 4.7),
    ("ASOS", "Horizon Mid", MID, 0, 0, 89, "Normal", 3.9),
    ("NSI", "Raptor Case 100", MID, 0, 1, 49, "Normal", 3.4),
    ("NSI", "Raptor Case 300 Glass", MID, 0, 2, 99, "Rare", 4.1),
    ("GODRAM", "Aegis Showcase", MID, 0, 0, 109, "Rare", 4.0),
    ("HVPERX", "Blaze Tower", MID, 0, 1, 119, "Rare", 4.2),
    ("SAMSANG", "Essential Slim", MINI, 300, 0, 49, "Normal", 3.1),
    ("AEROCOL", "Bolt Snow Santa", MID, 0, 2, 99, "Santa", 4.5),
    ("NZXN", "Harbor Winter Santa", MID, 0, 1, 149, "Santa", 4.7),
    ("ZALMVN", "Arc Concept Cube", MINI, 0, 0, 399, "Innovation", 4.9),
    ("COOLERMOSTER", "Orbit Hover Frame", FULL, 0, 1, 599, "Innovation", 5.0),
    ("DEEPCOL", "Quadrant Gold Edition", FULL, 0, 2, 799, "Exclusive", 5.0),
    ("ASOS", "Sentinel Tower Gold", FULL, 0, 0, 999, "Exclusive", 5.0),
]


def build_cases():
    out = []
    for n, (maker, model, ffs, watts, slot, cost, rar, stars) in enumerate(CASES):
        if watts:
            ps = ps_record(maker, "Built-in %dW" % watts, watts, "MBP_20_4", "CPUP_4", 2, 2, 0, False,
                           watts / 20, rar, stars - 0.5)
        else:
            ps = empty_record("PowerSupply")
        out.append(record("PCCase", **hw_head("PCCase", maker, model, rar, stars, cost), suppff=[FF[f] for f in ffs],
                          integratedPS=bool(watts), ps=ps, color=n % 7, colorIndex=slot))
    return out


# ---- software ----------------------------------------------------------------------------------------
# osName is what the simulated PC knows a system by ("WINDOWS", "LINUX", "MACOS"); the first system is
# the one orders ask to install, so it is the everyday one.
# (osName, version, arc, licence, icon, price $, rarity, stars)
SYSTEMS = [
    ("WINDOWS", "HOME", "X64", "Y1", 1, 99.99, "Normal", 4.0),
    ("WINDOWS", "LEGACY", "X86", "INFINITY", 0, 39.99, "Ancient", 3.2),
    ("WINDOWS", "HOME TRIAL", "X64", "M1", 1, 9.99, "Normal", 3.6),
    ("WINDOWS", "HOME PLUS", "X64", "M6", 1, 59.99, "Normal", 3.9),
    ("WINDOWS", "PRO", "X64", "Y2", 2, 199.99, "Rare", 4.4),
    ("WINDOWS", "ENTERPRISE", "X64", "Y4", 3, 349.99, "UnReal", 4.7),
    ("LINUX", "SERVER EDITION", "X64", "INFINITY", 1, 14.99, "Normal", 4.1),
    ("LINUX", "LIGHT", "X86", "INFINITY", 2, 4.99, "Ancient", 3.5),
    ("MACOS", "CANYON", "X64", "INFINITY", 0, 129.99, "Rare", 4.5),
    ("MACOS", "MESA", "X64", "INFINITY", 1, 169.99, "UnReal", 4.8),
    ("MACOS", "GLACIER", "X64", "M3", 2, 29.99, "Normal", 4.2),
]

# Programs the simulated desktop knows by name: the two antivirus programs and the games.
# (programName, version, licence, icon, price $, rarity, stars)
PROGRAMS = [
    ("AVAST", "BASIC", "M1", 0, 4.99, "Normal", 3.4),
    ("AVAST", "PREMIUM", "Y1", 1, 39.99, "Rare", 4.2),
    ("ESET", "SMART", "M6", 0, 24.99, "Normal", 3.9),
    ("ESET", "ULTIMATE", "Y2", 1, 59.99, "Rare", 4.5),
    ("GTAV", "STANDARD", "INFINITY", 0, 29.99, "Normal", 4.6),
    ("GTAV", "PREMIUM", "INFINITY", 1, 49.99, "Rare", 4.7),
    ("FORTNITE", "BATTLE PACK", "Y1", 0, 9.99, "Normal", 4.2),
    ("CSGO", "PRIME", "INFINITY", 0, 14.99, "Normal", 4.5),
    ("MINECRAFT", "JAVA", "INFINITY", 0, 26.99, "Normal", 4.7),
    ("MINECRAFT", "BEDROCK", "INFINITY", 1, 19.99, "Normal", 4.4),
    ("COD4", "STANDARD", "INFINITY", 0, 19.99, "Ancient", 4.3),
    ("DOTA2", "BATTLE PASS", "M3", 0, 7.99, "Normal", 4.1),
    ("GTASA", "CLASSIC", "INFINITY", 0, 9.99, "Ancient", 4.6),
    ("PORTAL2", "STANDARD", "INFINITY", 0, 9.99, "Ancient", 4.8),
    ("PUBG", "STANDARD", "INFINITY", 0, 29.99, "Normal", 3.9),
    ("SUPERMARIO64", "CLASSIC", "INFINITY", 0, 19.99, "Ancient", 4.7),
    ("WITCHER3", "STANDARD", "INFINITY", 0, 39.99, "Rare", 4.9),
    ("WITCHER3", "GAME OF THE YEAR", "INFINITY", 1, 59.99, "UnReal", 5.0),
    ("WOT", "PREMIUM TANK", "M1", 0, 12.99, "Normal", 4.0),
    ("VALORANT", "STARTER", "INFINITY", 0, 9.99, "Normal", 4.3),
]


def build_systems():
    return [record("OS", hwHash="", iconIndex=icon, rarity=RARITY[rar], rating=rating(stars),
                   factoryPrice=F(cost), osName=name, version=version, arc=ARC[arc], licDuration=LIC[lic])
            for name, version, arc, lic, icon, cost, rar, stars in SYSTEMS]


def build_programs():
    return [record("OSProgram", hwHash="", iconIndex=icon, rarity=RARITY[rar], rating=rating(stars),
                   factoryPrice=F(cost), programName=name, version=version, licDuration=LIC[lic])
            for name, version, lic, icon, cost, rar, stars in PROGRAMS]


# ---- the document ------------------------------------------------------------------------------------
LISTS = [  # (document list, record kind, label of an entry)
    ("pcCaseList", "PCCase"), ("motherBoardList", "MotherBoard"), ("cpuList", "CPU"),
    ("videoCardList", "VideoCard"), ("ramList", "RAM"), ("hddList", "HDD"), ("ssdList", "SSD"),
    ("powerSupplyList", "PowerSupply"), ("coolerList", "Cooler"), ("thermalGreaseList", "ThermalGrease"),
    ("osList", "OS"), ("osPList", "OSProgram"),
]


def label(kind, obj):
    if kind == "OS":
        return "%s %s" % (obj["osName"], obj["version"])
    if kind == "OSProgram":
        return "%s %s" % (obj["programName"], obj["version"])
    return "%s %s" % (obj["manufacturer"], obj["model"])


def build():
    lists = {
        "pcCaseList": build_cases(), "motherBoardList": build_boards(), "cpuList": build_cpus(),
        "videoCardList": build_gpus(), "ramList": build_rams(), "hddList": build_hdds(), "ssdList": build_ssds(),
        "powerSupplyList": build_psus(), "coolerList": build_coolers(), "thermalGreaseList": build_pastes(),
        "osList": build_systems(), "osPList": build_programs(),
    }
    return lists


def check(lists):
    """The promises the game's screens rely on; the catalogue test checks them again on the loaded file."""
    problems = []
    for name, kind in LISTS:
        keys = set()
        for obj in lists[name]:
            if kind == "VideoCard":
                key = (obj["manufacturer"], obj["chipManufacturer"], obj["model"])
            elif kind in ("OS", "OSProgram"):
                key = (obj.get("osName", obj.get("programName")), obj["version"])
            else:
                key = (obj["manufacturer"], obj["model"])
            if key in keys:
                problems.append("%s: two entries %s" % (kind, key))
            keys.add(key)
    problems += check_builds(lists)
    if problems:
        raise SystemExit("\n".join(problems))


GAMES = ["GTAV", "FORTNITE", "CSGO", "MINECRAFT", "COD4", "DOTA2", "GTASA", "PORTAL2", "PUBG", "SUPERMARIO64",
         "WITCHER3", "WOT", "VALORANT"]


def gb_of(ms):
    return ms["size"] * 1024.0 ** (ms["unit"] - 2)


def ps_fits(ps, board, cards_pcie, sata_drives):
    if ps["mbPower"] == MBPOWER["MBP_20"] and board["mbPower"] != MBPOWER["MBP_20"]:
        return False
    if not (ps["cpuPower"] >= board["cpuPower"] or
            (ps["cpuPower"] == CPUPOWER["CPUP_4_4"] and board["cpuPower"] == CPUPOWER["CPUP_8"])):
        return False
    return ps["countOfPCIE_6_2"] >= cards_pcie and ps["countOfSATA"] >= sata_drives


def stick_fits_cpu(stick, cpu):
    # The processor's clock limit for the stick's own memory type.
    limit = [cpu["maxSupportedDDR2Frequency"], cpu["maxSupportedDDR3Frequency"],
             cpu["maxSupportedDDR4Frequency"]][stick["ramType"]]
    return stick["frequencyOfRAM"] <= limit and gb_of(stick["sizeOfRAM"]) <= gb_of(cpu["maxSupportedMemorySize"])


def check_builds(lists):
    bad = []
    excl = RARITY["Exclusive"]
    usable = {n: [o for o in lists[n] if o["rarity"] != excl] for n, _ in LISTS}
    hardware = [n for n, k in LISTS if k not in ("OS", "OSProgram")]
    base = {RARITY[r] for r in ("Ancient", "Normal", "Rare", "UnReal", "Exclusive")}
    for n in hardware:
        have = {o["rarity"] for o in lists[n]}
        want = set(base)
        if n in ("pcCaseList", "videoCardList", "thermalGreaseList"):
            want.add(RARITY["Santa"])
        if n in ("pcCaseList", "cpuList"):
            want.add(RARITY["Innovation"])
        if want - have:
            bad.append("%s lacks rarities %s" % (n, sorted(want - have)))
    for maker in MAKERS:
        if not any(o["manufacturer"] == maker for n in hardware for o in usable[n]):
            bad.append("maker %s has no hardware for its shop" % maker)
    for case in lists["pcCaseList"]:
        if not any(b["ff"] in case["suppff"] for b in usable["motherBoardList"]):
            bad.append("case %s fits no board" % case["model"])
    most_pcie = 2  # the hungriest cards take two 6+2 connectors
    for b in lists["motherBoardList"]:
        name = "%s %s" % (b["manufacturer"], b["model"])
        if min(b["countRAM"], b["slots"]["PCIEx16"], b["sataC"]) < 1:
            bad.append("board %s lacks slots" % name)
        cpus = [c for c in usable["cpuList"] if c["socket"] == b["socket"]]
        if not cpus:
            bad.append("board %s has no processor" % name)
        sticks = [r for r in usable["ramList"] if r["ramType"] == b["ramType"]["value"] and
                  r["frequencyOfRAM"] <= b["maxFreqRAM"] and gb_of(r["sizeOfRAM"]) <= gb_of(b["maxSizeRAM"])]
        if not sticks:
            bad.append("board %s has no memory" % name)
        for c in cpus:
            if not any(stick_fits_cpu(r, c) for r in sticks):
                bad.append("board %s with %s has no memory" % (name, c["model"]))
            if not any(b["socket"] in k["suppSockets"] and k["maxCoolTDP"] >= c["TDP"] for k in usable["coolerList"]):
                bad.append("board %s with %s has no cooler strong enough" % (name, c["model"]))
        if not any(ps_fits(p, b, most_pcie * b["slots"]["PCIEx16"], b["sataC"]) for p in usable["powerSupplyList"]):
            bad.append("board %s: no supply for a full build" % name)
    if not usable["videoCardList"] or not usable["hddList"]:
        bad.append("no video cards or hard disks")
    if not any(s["cInterface"] == CINTERFACE["SATA"] and s["formFactor"] == FF["FF_2_5"] for s in usable["ssdList"]):
        bad.append("no 2.5-inch SATA SSD")
    if not any(s["cInterface"] == CINTERFACE["M2"] and s["formFactor"] == FF["FF_M2"] for s in usable["ssdList"]):
        bad.append("no M.2 SSD")
    names = {p["programName"] for p in lists["osPList"]}
    for want in ["AVAST", "ESET"] + GAMES:
        if want not in names:
            bad.append("no program %s" % want)
    if {"WINDOWS", "LINUX", "MACOS"} - {o["osName"] for o in lists["osList"]}:
        bad.append("an operating system is missing")
    for n, _ in LISTS:
        for o in lists[n]:
            if o["factoryPrice"] <= 0:
                bad.append("%s %s: no price" % (n, label(dict(LISTS)[n], o)))
    for n, _ in LISTS:
        for o in lists[n]:
            for v in o.values():
                if isinstance(v, dict) and set(v) == {"size", "unit"} and v["size"] != int(v["size"]):
                    bad.append("%s %s: a memory size not in whole units" % (n, label(dict(LISTS)[n], o)))
    for c in lists["cpuList"]:
        if min(c["frequency"], c["frequency_turboBoost"], c["lithography"], c["TDP"]) <= 0:
            bad.append("cpu %s: a clock is zero" % c["model"])
    for v in lists["videoCardList"]:
        if min(v["coreFrequency"], v["memoryFrequency"]) <= 0:
            bad.append("card %s: a clock is zero" % v["model"])
    return bad


def write(lists, path):
    lines = ["{"]
    lines.append('"version":"1.0.0",')
    lines.append('"bundleCode":1,')
    lines.append('"changes":"Generated by scripts/gen-catalogue.py",')
    for i, (name, kind) in enumerate(LISTS):
        entries = [dump({"model": label(kind, obj), "obj": obj}) for obj in lists[name]]
        lines.append('"%s":[' % name)
        lines.append(",\n".join(entries))
        lines.append("]" + ("," if i + 1 < len(LISTS) else ""))
    lines.append("}")
    text = "\n".join(lines) + "\n"
    json.loads(text)  # the document must be JSON
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def scaled(lists, times):
    """Each list followed by times-1 numbered copies of itself, every entry still distinct."""
    out = {}
    for name, kind in LISTS:
        entries = list(lists[name])
        for k in range(2, times + 1):
            for obj in lists[name]:
                copy = deepcopy(obj)
                field = "version" if kind in ("OS", "OSProgram") else "model"
                copy[field] = "%s #%d" % (copy[field], k)
                entries.append(copy)
        out[name] = entries
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    times = 1
    if args[:1] == ["--size"]:
        if len(args) < 2 or not args[1].isdigit() or int(args[1]) < 1:
            raise SystemExit("--size needs a whole number of at least 1")
        times = int(args[1])
        args = args[2:]
    path = args[0] if args else os.path.join(here, "..", "assets", "catalogue.json")
    lists = build()
    check(lists)
    if times > 1:
        lists = scaled(lists, times)
        check(lists)
    write(lists, path)
    total = sum(len(v) for v in lists.values())
    print("%s: %d entries (%s)" % (os.path.normpath(path), total,
                                   ", ".join("%s %d" % (k, len(lists[n])) for n, k in LISTS)))


if __name__ == "__main__":
    main()
