# Sourced by run.sh and board.sh: the run command's program root, where its
# board simulator takes commands and writes its log, and the simulated
# machine's counts per inch.
run_root="${MARLO_ROOT:-${XDG_DATA_HOME:-${HOME:?}/.local/share}/marlo}"
run_root="${run_root%/}/"
run_board="${run_root}simulator"
run_board_control="$run_board/control"
run_board_log="$run_board/boardsim.log"
# Near the factory value of 238, which counts as not calibrated, so a whole
# table stays within the board's 16-bit counters.
simulator_counts_per_inch=240
