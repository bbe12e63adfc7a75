"""A site for runs of kvscan: a temporary directory with the host tree as
drive C: and a node directory."""

import atexit
import copy
import hashlib
import os
import shutil
import tempfile

from harness.node import kvscan_command, node_environment, run_to_end

LOCAL_ARGS = "/L /P=C:\\KV\\ /NOLOG"


class Site:
    """The host tree (made from `host`, a make_host.Host, when given) as
    drive C: (c/), the node's current directory (work/) and its log drive
    D: (logs/). With `node_drive` the node directory d/ is both the current
    directory and drive D:, as a host's node batch file sets it up for the
    DOS build. The site is made in `parent` (the system's temporary
    directory unless given)."""

    def __init__(self, host=None, node_drive=False, parent=None):
        self.dir = tempfile.mkdtemp(prefix="kvscan-", dir=parent)
        atexit.register(shutil.rmtree, self.dir, True)
        self.node_drive = node_drive
        self.c = os.path.join(self.dir, "c")
        if node_drive:
            self.work = self.logs = os.path.join(self.dir, "d")
        else:
            self.work = os.path.join(self.dir, "work")
            self.logs = os.path.join(self.dir, "logs")
        for directory in {self.c, self.work, self.logs}:
            os.makedirs(directory)
        if host is not None:
            host.write(self.c)

    def copy(self):
        """A fresh site with copies of this one's tree and node directories."""
        other = Site(node_drive=self.node_drive)
        for name in ("c", "work", "logs", "d"):
            if os.path.isdir(os.path.join(self.dir, name)):
                shutil.copytree(os.path.join(self.dir, name), os.path.join(other.dir, name),
                                dirs_exist_ok=True)
        return other

    def path(self, *parts):
        """A path in the system directory C:\\KV\\."""
        return os.path.join(self.c, "KV", *parts)

    def seen_under(self, root, other_root):
        """The same site through `other_root`: another mount of the file
        system that holds it under `root`."""
        view = copy.copy(self)
        for name in ("dir", "c", "work", "logs"):
            setattr(view, name, os.path.join(other_root, os.path.relpath(getattr(self, name), root)))
        return view

    def read(self, *parts):
        """A file below the site's directory, or None when there is none."""
        path = os.path.join(self.dir, *parts)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def tree_hashes(self, read_only=True):
        """Every host file of the tree (the logs aside), by its path below
        C: in capitals (a DOS disk's names), with its hash. With
        `read_only` each is made read-only too, so a run that is not root
        could not write it either."""
        hashes = {}
        for folder, _, files in os.walk(self.c):
            for name in files:
                if name.upper().endswith(".LOG"):
                    continue
                full = os.path.join(folder, name)
                if read_only:
                    os.chmod(full, 0o444)
                with open(full, "rb") as f:
                    hashes[os.path.relpath(full, self.c).upper()] = hashlib.sha256(
                        f.read()).hexdigest()
        return hashes

    def run(self, args=LOCAL_ARGS, dialogue=(), env=None, timeout=60, faketime=None,
            local=True, work=None, errors=None):
        """Runs kvscan with `args` (a string) in work/ (or `work`), in local
        mode (QJ=ZAP) unless told otherwise, each key of `dialogue` typed
        once its text has appeared on the console; `errors` takes its
        standard error (a file; by default the test's own)."""
        environment = node_environment(self.c, self.logs)
        if local:
            environment["QJ"] = "ZAP"
        environment.update(env or {})
        command = kvscan_command(args.split(), environment, faketime)
        return run_to_end(command, work or self.work, environment, dialogue, timeout, errors)

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)
