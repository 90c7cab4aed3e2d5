# How the Platformer moves: a camera that keeps the hero in view inside the
# level, and a run that slides to the speed the keys ask for instead of
# jumping to it.


def camera(target, level_width, view_width):
    # The view's left edge with the target in the middle, never past the level's ends.
    left = target - view_width / 2
    return max(0, min(level_width - view_width, left))


def sliding(speed, wanted, step):
    # The speed moved towards the wanted one by at most step a frame.
    if speed < wanted:
        return min(wanted, speed + step)
    return max(wanted, speed - step)
