"""The screens around a game: a title before it starts, a pause, and the
end of a game with the way back to a new one. Its playing() tells the
engine when the game is on, so the other mechanics wait meanwhile."""

TITLE: tune() = True  # Show a title screen before the game starts
PAUSE: tune() = True  # Escape or P pauses the game

state = "title"
heading = "Press Space to play"
started = 0
screen_parts = []


def playing():
    """Whether the game is on: not on the title, paused or over."""
    return state == "playing"


def game_over(message="Game Over"):
    """Ends the game with a message; Space starts a new one."""
    _show("over", message, "Press Space to play again")


def win(message="You Win!"):
    """Ends the game with a happy message; Space starts a new one."""
    _show("over", message, "Press Space to play again")


def new_game():
    """True on the first frame of each new game, to set the game up again."""
    return state == "playing" and started == time.frame


def current():
    """The screen shown: "title", "playing", "paused" or "over"."""
    return state


def _show(name, big, small):
    global state
    state = name
    for part in screen_parts:
        world.destroy(part)
    screen_parts.clear()
    if name == "playing":
        return
    # A dark veil over the whole view, with the two lines on it.
    screen_parts.append(world.spawn(x=0, y=0, layer=252, shape=Rect(screen.width, screen.height, fill=(0, 0, 0, 0.6))))
    screen_parts.append(world.spawn(x=screen.width / 2, y=screen.height / 2 - 14, layer=253,
                                    text=Text(big, align="center", color=(1, 0.85, 0.3))))
    screen_parts.append(world.spawn(x=screen.width / 2, y=screen.height / 2 + 4, layer=253,
                                    text=Text(small, align="center", color=(1, 1, 1))))


def _play():
    global started
    started = time.frame + 1
    _show("playing", "", "")


def start():
    if TITLE:
        _show("title", heading, "Space or Enter starts")
    else:
        _play()


def update():
    keys = input.keyboard
    go = keys.space.pressed or keys.enter.pressed
    if state == "playing":
        if PAUSE and (keys.escape.pressed or keys.p.pressed):
            _show("paused", "Paused", "Escape or P goes on")
    elif state == "paused":
        if keys.escape.pressed or keys.p.pressed or go:
            _show("playing", "", "")
    elif go:
        _play()
    # The screens stay over the view wherever the camera looks.
    for eye in world.all('camera'):
        left = eye.x - screen.width / 2
        top = eye.y - screen.height / 2
        if len(screen_parts) == 3:
            screen_parts[0].x = left
            screen_parts[0].y = top
            screen_parts[1].x = left + screen.width / 2
            screen_parts[1].y = top + screen.height / 2 - 14
            screen_parts[2].x = left + screen.width / 2
            screen_parts[2].y = top + screen.height / 2 + 4
        break
