# Only comments and blank lines.

    # an indented comment

x = 1  # trailing
