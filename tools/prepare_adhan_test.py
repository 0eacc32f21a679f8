#!/usr/bin/env python3
"""The committed adhan files are what tools/prepare_adhan.py makes of the sources, and the script
refuses sources that are not the recorded originals."""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCRIPT = ROOT / "tools" / "prepare_adhan.py"
ADHAN = ROOT / "resources" / "adhan"


def prepare(*args: str) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(SCRIPT), *args], capture_output=True, text=True)


class PrepareAdhan(unittest.TestCase):
    def test_rebuild_gives_the_committed_files_and_durations(self):
        with tempfile.TemporaryDirectory() as out:
            done = prepare("--out", out)
            self.assertEqual(done.returncode, 0, done.stderr)
            made = sorted(p.name for p in Path(out).iterdir())
            self.assertEqual(
                made, sorted([p.name for p in ADHAN.glob("*.mp3")] + ["catalogue.json"])
            )
            for name in made:
                # catalogue.json carries the measured durations
                self.assertEqual(
                    (Path(out) / name).read_bytes(),
                    (ADHAN / name).read_bytes(),
                    f"{name} differs from the committed file",
                )

    def test_refuses_a_source_that_is_not_the_original(self):
        with tempfile.TemporaryDirectory() as tmp:
            sources, out = Path(tmp) / "sources", Path(tmp) / "out"
            shutil.copytree(ADHAN / "sources", sources)
            altered = sources / "beautiful-adhan_adam-synagda_cc0.ogg"
            data = bytearray(altered.read_bytes())
            data[len(data) // 2] ^= 0x01
            altered.write_bytes(data)

            done = prepare("--sources", str(sources), "--out", str(out))
            self.assertEqual(done.returncode, 1)
            self.assertIn(f"{altered}: SHA-256 is ", done.stderr)
            self.assertIn(
                "expected 35fe06b08fe80505c550c33fed8a783fa9901ddc81ac884958b4be048f5b2a79",
                done.stderr,
            )
            self.assertFalse(out.exists(), "nothing may be written from a wrong source")


if __name__ == "__main__":
    unittest.main()
