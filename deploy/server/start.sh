#!/usr/bin/env bash
# Starts the local database server on its existing data folder (used by the backup
# tool): never makes a new, empty one.
exec "$(dirname "${BASH_SOURCE[0]}")/dbctl.sh" start --no-init
