"""What the menu and random-input walks share: their run log and the program's own home."""
import os, time

MAIN = '試験商店'  # the company's name: the main window's title begins with it


class RunLog:
    """Lines with the time, printed and kept in `path`."""

    def __init__(self, path, mode='a'):
        self.f = open(path, mode)

    def __call__(self, msg):
        line = f'{time.strftime("%H:%M:%S")} {msg}'
        print(line, flush=True)
        self.f.write(line + '\n')
        self.f.flush()


def program_env(home, engine, mdb='', port=None, db=1):
    """The program's environment with `home` of its own, its company list naming the walks'
    company: the local file of walks/company.sh, or the server of walks/mariadb.sh in `mdb`
    reached on `port` (the server's own where none is given), its database number `db`.
    Written at each start: what a walk typed into 会社選択's editor before is not kept."""
    os.makedirs(home + '/Documents/QUBRA/TALVEX', exist_ok=True)
    os.makedirs(home + '/run', mode=0o700, exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + '/.config', XDG_DATA_HOME=home + '/.local/share',
               XDG_CACHE_HOME=home + '/.cache', XDG_RUNTIME_DIR=home + '/run')
    with open(home + '/Documents/QUBRA/TALVEX/_def.dat', 'w') as f:
        if engine == 'mariadb':
            f.write(f'1\t{MAIN}\t127.0.0.1\t1\t{db}\n')
            env.update(TALVEX_DB_USER='qubra', TALVEX_DB_PASSWORD=open(mdb + '/password').read().strip(),
                       TALVEX_DB_PORT=str(port or open(mdb + '/port').read().strip()))
        else:
            walks = os.environ.get('WALKS_DIR', '/tmp/talvex-walks')
            f.write(f'1\t{MAIN}\t{walks}/company0/\t0\t0\n')
    return env
