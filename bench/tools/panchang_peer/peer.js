// The peer of `kelvora-dump panchang --days N` at Ujjain from 2024-03-15: the same days through
// @ishubhamx/panchangam-js, printed as JSON on stdout. Run by bench_dump_process as
// `node peer.js N` in the folder where its script installed the package.
const { getPanchangam, Observer } = require('@ishubhamx/panchangam-js');

const days = Number(process.argv[2] || 1);
const observer = new Observer(23.1765, 75.7885, 490);
const first = Date.UTC(2024, 2, 15, 6, 30);
const list = [];
for (let day = 0; day < days; ++day) {
    list.push(getPanchangam(new Date(first + day * 86400000), observer, { timezoneOffset: 330 }));
}
process.stdout.write(JSON.stringify(list, null, 2) + '\n');
