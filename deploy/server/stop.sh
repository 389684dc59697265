#!/usr/bin/env bash
# Stops the local database server and waits until it is gone.
exec "$(dirname "${BASH_SOURCE[0]}")/dbctl.sh" stop "$@"
