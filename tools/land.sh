#!/usr/bin/env bash
# Lands the current branch on main: rebases it onto main, runs the whole
# test command, and fast-forwards main when everything passes. One landing
# at a time (a lock), so main stays green.
set -euo pipefail
branch=$(git rev-parse --abbrev-ref HEAD)
main_tree=$(git worktree list --porcelain | awk '/^worktree/{w=$2} /^branch refs\/heads\/main$/{print w}')
exec 9>/tmp/kvscan-land.lock
flock 9
git rebase main
tools/test.sh
git -C "$main_tree" merge --ff-only "$branch"
echo "landed $branch on main at $(git rev-parse --short HEAD)"
