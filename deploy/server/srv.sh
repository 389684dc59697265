#!/usr/bin/env bash
# Starts the local database server.
exec "$(dirname "${BASH_SOURCE[0]}")/dbctl.sh" start "$@"
