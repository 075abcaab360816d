"""The Debian package: built by CPack with its dependencies read by dpkg-shlibdeps, unpacked into
a throw-away root, where the installed program answers --version and starts its bar from the
installed layout, which at its first alert sound loads its audio output from there too."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree

import e2e_case
import reg_file
import xsession

CPACK_CONFIG = os.environ.get("DUDI_CPACK_CONFIG", "")
# Libraries the program and its modules link, whose packages shlibdeps must have named.
LINKED_PACKAGES = ("libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6multimedia6", "libc6")
INSTALLED_FILES = (
    "usr/bin/dudiraridav",
    "usr/share/applications/org.example.dudiraridav.desktop",
    "usr/share/metainfo/org.example.dudiraridav.metainfo.xml",
    "usr/share/icons/hicolor/16x16/apps/org.example.dudiraridav.png",
    "usr/share/icons/hicolor/32x32/apps/org.example.dudiraridav.png",
    "usr/share/icons/hicolor/48x48/apps/org.example.dudiraridav.png",
    "usr/share/icons/hicolor/128x128/apps/org.example.dudiraridav.png",
    "usr/share/icons/hicolor/256x256/apps/org.example.dudiraridav.png",
)
# With TZ=UTC the building tick falls at 01:25: 25 minutes before it the fourth band's pop-up
# comes up with its sound.
SOUNDING_SETTINGS = {"popuplevel": {"popuplevel": 4, "popup_delay": 5, "popups_what": 0xFFFF},
                     "sound": {"play_sound": 1}}
SOUNDING_TIME = "2026-12-12 01:00:00"


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=xsession.scaled(120),
                          **kwargs).stdout


class InstalledPackageTest(e2e_case.EndToEndCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(CPACK_CONFIG):
            raise AssertionError(f"DUDI_CPACK_CONFIG names no CPack configuration: {CPACK_CONFIG!r}")
        cls.work = tempfile.mkdtemp(prefix="dudi-deb.")
        run(["cpack", "-G", "DEB", "--config", CPACK_CONFIG, "-B", cls.work])
        debs = glob.glob(os.path.join(cls.work, "*.deb"))
        if len(debs) != 1:
            raise AssertionError(f"CPack made {debs} instead of one package")
        cls.deb = debs[0]
        cls.root = os.path.join(cls.work, "root")
        run(["dpkg-deb", "-x", cls.deb, cls.root])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def installed(self, path):
        return os.path.join(self.root, path)

    def test_dependencies_come_from_the_linked_libraries(self):
        depends = run(["dpkg-deb", "-f", self.deb, "Depends"])
        names = {re.match(r"\s*([^\s(]+)", d).group(1) for d in depends.split(",")}
        for package in LINKED_PACKAGES:
            self.assertIn(package, names, f"Depends: {depends}")

    def test_files_land_in_their_standard_places(self):
        for path in INSTALLED_FILES:
            self.assertTrue(os.path.isfile(self.installed(path)), path)
        for module in ("dudi_bar.so", "dudi_sound.so", "dudi_fetch.so"):
            found = glob.glob(self.installed(f"usr/lib/**/dudiraridav/{module}"), recursive=True)
            self.assertEqual(len(found), 1, f"one {module} in the program's folder under usr/lib")

    def test_installed_program_answers_version_with_the_release_of_the_metainfo(self):
        out = run([self.installed("usr/bin/dudiraridav"), "--version"],
                  env={"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"})
        self.assertRegex(out, r"^dudiraridav \d+\.\d+\.\d+\n$")
        releases = ElementTree.parse(
            self.installed("usr/share/metainfo/org.example.dudiraridav.metainfo.xml")
        ).getroot().findall("./releases/release")
        self.assertTrue(releases, "the metainfo lists no release")
        self.assertEqual(out.split()[1], releases[0].get("version"), "newest release")

    def test_installed_program_loads_its_audio_output_from_the_installed_layout(self):
        module = glob.glob(self.installed("usr/lib/**/dudi_sound.so"), recursive=True)[0]
        s = xsession.XSession(self.installed("usr/bin/dudiraridav"))
        s.__enter__()
        self.addCleanup(s.close)
        self.addCleanup(self._show_program_output, s)
        os.makedirs(os.path.dirname(s.settings_path()))
        with open(s.settings_path(), "w") as f:
            f.write(reg_file.render(SOUNDING_SETTINGS))
        proc = s.start_program(SOUNDING_TIME)
        s.wait_window(e2e_case.TITLE)
        s.wait_window("^Form3_popup$")

        def mapped():
            with open(f"/proc/{proc.pid}/maps") as f:
                return os.path.realpath(module) in {
                    os.path.realpath(line.split(None, 5)[5].strip())
                    for line in f if len(line.split(None, 5)) == 6}

        xsession.poll("the audio output mapped into the program", mapped)
        self.assertExitsCleanly(s, proc)


if __name__ == "__main__":
    e2e_case.main()
