"""What the bar maps at rest: nothing of Qt's network stack (the one-instance hand-over uses a
plain socket, the update check and Clock Sync load their module when first used) and no image
plug-in (the program's pictures are read as the PNG files they are)."""

import e2e_case


def mapped_files(pid):
    with open(f"/proc/{pid}/maps") as f:
        return {line.split()[5] for line in f if len(line.split()) > 5}


class MappedLibrariesTest(e2e_case.EndToEndCase):
    def test_the_bar_at_rest_maps_no_network_stack_and_no_image_plugin(self):
        s = self.session()
        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        self.window_in_mode(s, bar_mode=False)
        files = mapped_files(proc.pid)
        # The program itself is mapped: the list is the program's, not an empty one.
        self.assertTrue(any(f.endswith("/dudiraridav") for f in files), sorted(files))
        self.assertEqual(sorted(f for f in files if "Qt6Network" in f or "dudi_fetch" in f), [])
        self.assertEqual(sorted(f for f in files if "/imageformats/" in f), [])
        self.assertExitsCleanly(s, proc)


if __name__ == "__main__":
    e2e_case.main()
