"""The real program read through the desktop's accessibility bus (AT-SPI), as a screen reader
reads it: the board's cells and the game's state follow the play, and the About dialog's texts,
link and buttons carry their names and access keys. Input is real X input (xdotool) or the
actions that a screen reader itself offers.

    atspi_check.py PROGRAM
"""
import os
import subprocess
import sys
import time

import pyatspi

CELLS = ['a1', 'a2', 'a3', 'b1', 'b2', 'b3', 'c1', 'c2', 'c3']


def fail(message):
    print('FAIL: ' + message, file=sys.stderr)
    sys.exit(1)


def eventually(check, what, seconds=20):
    """Waits until check() holds: the program answers on its own time."""
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    fail(what)


def fresh(acc):
    # Read from the program, not from what the bus library kept of it.
    acc.clearCache()
    return acc


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(fresh(acc).childCount)]


def descendants(acc):
    for child in children(acc):
        yield child
        yield from descendants(child)


def showing(acc):
    return fresh(acc).getState().contains(pyatspi.STATE_SHOWING)


def actions(acc):
    action = acc.queryAction()
    return {action.getName(i): action.getKeyBinding(i) for i in range(action.nActions)}


def press(acc):
    """Runs the control's Press action, as a screen reader's user does."""
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index('Press'))


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == 'zembrik':
            return app
    return None


# Roles are compared by their constants, not their names: newer AT-SPI (Debian 13's) names a push
# button "button".
def window(app, role, name):
    for child in children(app):
        if child.getRole() == role and child.name == name:
            return child
    return None


def double_click(acc):
    x, y, width, height = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(['xdotool', 'mousemove', str(x + width // 2), str(y + height // 2),
                    'click', '--repeat', '2', '--delay', '80', '1'], check=True)


def main():
    env = dict(os.environ, QT_QPA_PLATFORM='xcb')
    for run in (check, check_click_then_double_click):
        program = subprocess.Popen([sys.argv[1]], env=env)
        try:
            run(program)
        finally:
            program.kill()
            program.wait()
    print('PASS')


def check(program):
    app = eventually(application, 'the program is not on the accessibility bus')
    main_window = eventually(lambda: window(app, pyatspi.ROLE_FRAME, 'Zembrik'),
                             'no game window "Zembrik"')

    # The nine cells, as pictures named by their square and what it holds.
    def cells():
        found = {c.name.split(',')[0]: c for c in descendants(main_window)
                 if c.getRole() == pyatspi.ROLE_IMAGE}
        return [found.get(name) for name in CELLS] if len(found) == 9 else None
    board = eventually(cells, 'the nine cells are not there as named pictures')

    def expect(pieces, state):
        wanted = ['%s, %s' % (name, pieces.get(name, 'empty')) for name in CELLS]
        eventually(lambda: [fresh(c).name for c in board] == wanted
                   and fresh(main_window).description == state,
                   'expected %s and "%s", read %s and "%s"' % (
                       wanted, state, [c.name for c in board], main_window.description))
        print('read: %s; %s' % (state, ', '.join(wanted)))

    expect({}, 'Your move')
    buttons = [c for c in descendants(main_window)
               if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    if [b.name for b in buttons] != ['Instructions... Double Click the space you want. '
                                     'Click this button to begin.']:
        fail('instructions button read as %s' % [b.name for b in buttons])
    cover = [c for c in descendants(main_window)
             if c.getRole() == pyatspi.ROLE_LABEL and showing(c) and not c.name]
    print('instructions button: "%s"' % buttons[0].name)

    if 'Press' not in actions(buttons[0]):
        fail('the instructions button cannot be pressed by assistive technology')

    # The person double-clicks the button, as its caption says to do with the squares: the
    # first click lifts the cover, and the second, which lands on b2, plays nothing.
    double_click(buttons[0])
    eventually(lambda: not showing(buttons[0]), 'the instructions button did not go')
    eventually(lambda: not any(showing(c) for c in cover), 'the cover did not go')
    expect({}, 'Your move')
    double_click(board[0])
    expect({'a1': 'your piece', 'b2': "computer's piece"}, 'Your move')
    double_click(board[1])
    expect({'a1': 'your piece', 'a2': 'your piece', 'b2': "computer's piece",
            'a3': "computer's piece"}, 'Your move')
    double_click(board[3])
    expect({'a1': 'your piece', 'a2': 'your piece', 'b1': 'your piece',
            'b2': "computer's piece", 'a3': "computer's piece", 'c1': "computer's piece"},
           'The computer won')

    subprocess.run(['xdotool', 'key', 'F2'], check=True)
    expect({}, 'Your move')

    # Menus and their access keys.
    items = {c.name: c for c in descendants(main_window)
             if c.getRole() == pyatspi.ROLE_MENU_ITEM}
    keys = {name: actions(item) for name, item in items.items()}
    print('menu keys: %s' % keys)
    for name, key in [('File', 'Alt+F'), ('Help', 'Alt+H'), ('New', 'F2'), ('Exit', 'Alt+X'),
                      ('About...', 'Alt+A')]:
        if name not in keys or key.lower() not in [k.lower() for k in keys[name].values()]:
            fail('menu item %s without its key %s' % (name, key))

    # The About dialog, opened as a screen reader would: through the menu item's action.
    press(items['About...'])
    about = eventually(lambda: window(app, pyatspi.ROLE_DIALOG, 'About Zembrik')
                       or window(app, pyatspi.ROLE_FRAME, 'About Zembrik'), 'no About dialog')
    controls = [(c.getRole(), c.name) for c in descendants(about)]
    print('About dialog: %s' % [(c.getRoleName(), c.name) for c in descendants(about)])
    for label in ['Zembrik', 'Version 2.5.8',
                  'A fun game in the form of classic tic tac toe that never seems to end.',
                  '*If you can beat this game or have any comments, email me via the link on '
                  'my webpage.',
                  'Warning: ... This game is strangely addictive.  Persons compelled to beat '
                  'the game may experience unknown frustration.  Please discontinue play if '
                  'such side effects are experienced.']:
        if (pyatspi.ROLE_LABEL, label) not in controls:
            fail('About dialog without the text "%s"' % label)
    if (pyatspi.ROLE_IMAGE, 'Program icon') not in controls:
        fail('the icon has no name')
    links = [c for c in descendants(about) if c.getRole() == pyatspi.ROLE_LINK]
    if len(links) != 1 or not links[0].name or 'Press' not in actions(links[0]):
        fail('the address is not a link that can be followed')
    found = {c.name: c for c in descendants(about) if c.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    if sorted(found) != ['OK', 'System Info...']:
        fail('About buttons read as %s' % sorted(found))
    if 'Alt+S' not in actions(found['System Info...']).values():
        fail('"System Info..." without its access key Alt+S')
    print('About buttons: %s' % {name: actions(b) for name, b in found.items()})
    if program.poll() is not None:
        fail('the program ended')


def check_click_then_double_click(program):
    # One click lifts the cover; a double-click on b2, under the button, follows at once. The
    # server pairs b2's first click with the button's, yet the double-click plays b2.
    app = eventually(application, 'the program is not on the accessibility bus')
    main_window = eventually(lambda: window(app, pyatspi.ROLE_FRAME, 'Zembrik'),
                             'no game window "Zembrik"')
    button = eventually(lambda: next((c for c in descendants(main_window)
                                      if c.getRole() == pyatspi.ROLE_PUSH_BUTTON), None),
                        'no instructions button')
    x, y, width, height = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(['xdotool', 'mousemove', str(x + width // 2), str(y + height // 2),
                    'click', '1', 'sleep', '0.1', 'click', '--repeat', '2', '--delay', '80', '1'],
                   check=True)
    eventually(lambda: any(c.getRole() == pyatspi.ROLE_IMAGE
                           and fresh(c).name == 'b2, your piece'
                           for c in descendants(main_window)),
               'the double-click right after the button did not play b2')
    print('read: b2, your piece, after a click on the button and a double-click at once')


main()
