"""The Debian package: built by CPack with its dependencies read by dpkg-shlibdeps and from the
Qt platform plug-ins the bar runs on, unpacked into a throw-away root, where the installed
program answers --version, starts its bar from the installed layout, at its first alert sound
loads its audio output from there too, and loads no Qt plug-in on X11 or on native Wayland
whose package the control file leaves out."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree

import e2e_case
import reg_file
import swaysession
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


def relation_names(field):
    """The package names of a control-file relation field."""
    return {re.match(r"\s*([^\s(|]+)", d).group(1) for d in field.split(",") if d.strip()}


def package_of(path):
    """The installed Debian package that holds path."""
    return run(["dpkg-query", "-S", path]).split(":")[0]


def mapped_qt_plugins(pid):
    with open(f"/proc/{pid}/maps") as f:
        files = {line.split(None, 5)[5].strip() for line in f if len(line.split(None, 5)) == 6}
    return sorted(f for f in files if "/qt6/plugins/" in f)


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
        # The Wayland desktop runs the installed program as an unprivileged user.
        os.chmod(cls.work, 0o755)
        cls.depends = relation_names(run(["dpkg-deb", "-f", cls.deb, "Depends"]))
        cls.recommends = relation_names(run(["dpkg-deb", "-f", cls.deb, "Recommends"]))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def installed(self, path):
        return os.path.join(self.root, path)

    def test_dependencies_come_from_the_linked_libraries(self):
        for package in LINKED_PACKAGES:
            self.assertIn(package, self.depends)

    def test_native_wayland_is_recommended_and_x11_required(self):
        self.assertEqual(self.recommends, {"qt6-wayland"})
        self.assertIn("libqt6gui6", self.depends)

    def assert_plugins_declared(self, pid, declared, desktop):
        plugins = mapped_qt_plugins(pid)
        # The platform plug-in at least: the list is what the program loaded, not an empty one.
        self.assertTrue(any("/platforms/" in f for f in plugins), plugins)
        for plugin in plugins:
            self.assertIn(package_of(plugin), declared, f"{plugin} on {desktop}")

    def test_plugins_loaded_on_x11_come_from_dependencies(self):
        s = xsession.XSession(self.installed("usr/bin/dudiraridav"))
        s.__enter__()
        self.addCleanup(s.close)
        self.addCleanup(self._show_program_output, s)
        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        self.assert_plugins_declared(proc.pid, self.depends, "X11")
        self.assertExitsCleanly(s, proc)

    def test_plugins_loaded_on_native_wayland_come_from_dependencies_or_recommendations(self):
        sway = swaysession.SwaySession(self.installed("usr/bin/dudiraridav"), xwayland=False)
        sway.__enter__()
        self.addCleanup(sway.close)
        proc = sway.start_program()
        xsession.poll("the bar on sway", lambda: any(
            w["name"].startswith("Korvan Clock") for w in sway.windows()))
        self.assert_plugins_declared(proc.pid, self.depends | self.recommends, "Wayland")
        self.assertTrue(any(package_of(f) == "qt6-wayland" for f in mapped_qt_plugins(proc.pid)))
        self.assertEqual(sway.stop_program(proc), 0)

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
