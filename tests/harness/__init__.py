"""What the Python tests, the picture tool and the benchmarks share to run
the real kvscan: a site (the host tree as drive C: and a node directory),
a node's environment and a running node, ports to listen on, and the
caller who answers the door's prompts."""
