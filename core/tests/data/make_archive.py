#!/usr/bin/env python3
"""make_archive.py <out.tar.gz> <entries.json>: a gzip-compressed tar archive made exactly as
listed, hostile entries included. Each entry: {"name": ..., "type": "file" | "dir" | "symlink" |
"hardlink" | "chr" | "fifo", "data": text (files), "target": text (links), "mode": int}.
The archive is written in GNU format, so names past 100 characters use long-name entries."""
import io
import json
import sys
import tarfile

TYPES = {
    "file": tarfile.REGTYPE,
    "dir": tarfile.DIRTYPE,
    "symlink": tarfile.SYMTYPE,
    "hardlink": tarfile.LNKTYPE,
    "chr": tarfile.CHRTYPE,
    "fifo": tarfile.FIFOTYPE,
}


def main():
    out, spec = sys.argv[1], sys.argv[2]
    with open(spec) as f:
        entries = json.load(f)
    with tarfile.open(out, "w:gz", format=tarfile.GNU_FORMAT) as archive:
        for entry in entries:
            info = tarfile.TarInfo(entry["name"])
            info.type = TYPES[entry.get("type", "file")]
            info.mode = entry.get("mode", 0o755 if info.type == tarfile.DIRTYPE else 0o644)
            info.linkname = entry.get("target", "")
            data = entry.get("data", "").encode()
            if info.type == tarfile.REGTYPE:
                info.size = len(data)
                archive.addfile(info, io.BytesIO(data))
            else:
                archive.addfile(info)


if __name__ == "__main__":
    main()
